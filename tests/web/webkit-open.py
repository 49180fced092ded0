#!/usr/bin/python3
# Shows one address in a WebKitGTK view until it is ended: the browser tests' third engine.
import sys
import gi
gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import Gtk, WebKit2

window = Gtk.Window()
window.set_default_size(1300, 760)
view = WebKit2.WebView()
window.add(view)
window.connect('destroy', Gtk.main_quit)
window.show_all()
view.load_uri(sys.argv[1])
Gtk.main()
