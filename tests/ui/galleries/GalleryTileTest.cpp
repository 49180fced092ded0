// The gallery tile and its thumbnail: name.jpg, then name.bmp, then NoImage.jpg, found without case
// and never outside the thumbnail folder; a picture that does not load shows the fallback.
#include "GalleryTile.h"
#include "ProgramPicture.h"
#include "uMain.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture for the tile tests. Each test gets a fresh temporary folder whose Thumbnail subfolder
// holds four solid pictures of distinct colours and formats, plus one picture outside it. Which
// file a lookup returns can then be told apart by name alone.
class TileTest : public ::testing::Test {
protected:
    TempFolder dir;
    // Ends in a slash, so expected paths are written as thumbs + name.
    QString thumbs;

    void SetUp() override
    {
        thumbs = dir.file("Thumbnail/");
        QDir().mkpath(thumbs);
        Picture("Thumbnail/a.jpg", Qt::red, "JPG");
        Picture("Thumbnail/b.bmp", Qt::green, "BMP");
        // The upper-case name lets the lookup test check that "c.swf" finds C.JPG regardless of
        // case.
        Picture("Thumbnail/C.JPG", Qt::blue, "JPG");
        // The fallback that every failed lookup is expected to return while it exists.
        Picture("Thumbnail/NoImage.jpg", Qt::gray, "JPG");
        // Sits in the temp root, outside the thumbnail folder, as the target of escapes by
        // relative path or by link.
        Picture("outside.jpg", Qt::black, "JPG");
    }

    // ASSERT_TRUE in a void helper returns from the helper only: a failed save marks the test
    // failed, but SetUp or the caller goes on.
    void Picture(const QString &relative, Qt::GlobalColor colour, const char *format, QSize size = {40, 20})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.file(relative), format));
    }
};

} // namespace

// The given name's extension is dropped before the search. "a.swf" gives a.jpg, "b.swf" gives
// b.bmp because no b.jpg exists yet, and "d.jpg" gives the fallback because neither d.jpg nor
// d.bmp exists.
TEST_F(TileTest, ThumbnailLookupOrder)
{
    EXPECT_EQ(GalleryThumbnailFile(thumbs, "a.swf"), thumbs + "a.jpg");
    EXPECT_EQ(GalleryThumbnailFile(thumbs, "b.swf"), thumbs + "b.bmp");
    EXPECT_EQ(GalleryThumbnailFile(thumbs, "c.swf"), thumbs + "C.JPG");
    EXPECT_EQ(GalleryThumbnailFile(thumbs, "d.jpg"), thumbs + "NoImage.jpg");
    // .jpg wins over .bmp.
    Picture("Thumbnail/b.jpg", Qt::yellow, "JPG");
    // Once b.jpg exists, the same name resolves to it, so .jpg is tried before .bmp.
    EXPECT_EQ(GalleryThumbnailFile(thumbs, "b.swf"), thumbs + "b.jpg");
}

TEST_F(TileTest, HostileNamesGetTheFallback)
{
    // Parent steps with either slash, an absolute path and an empty name must all end at the
    // fallback; the name is streamed so a failure shows which input broke.
    for (const QString name : {"../outside.swf", "..\\outside.swf", "x/../../outside.swf", "/etc/passwd", ""})
        EXPECT_EQ(GalleryThumbnailFile(thumbs, name), thumbs + "NoImage.jpg") << name.toStdString();
    // A link that leads out of the folder counts as no file.
    ASSERT_TRUE(QFile::link(dir.file("outside.jpg"), thumbs + "e.jpg"));
    // e.jpg exists as a symbolic link pointing at outside.jpg, yet the lookup must not follow it
    // out of the folder.
    EXPECT_EQ(GalleryThumbnailFile(thumbs, "e.swf"), thumbs + "NoImage.jpg");
    // A folder is no picture.
    QDir().mkpath(thumbs + "f.jpg");
    // A directory carrying a picture name must not count as a hit.
    EXPECT_EQ(GalleryThumbnailFile(thumbs, "f.swf"), thumbs + "NoImage.jpg");
    QFile::remove(thumbs + "NoImage.jpg");
    // With the fallback gone, the result is an empty QString, which a tile takes as nothing to
    // show.
    EXPECT_EQ(GalleryThumbnailFile(thumbs, "zz.swf"), QString());
}

TEST_F(TileTest, APictureThatDoesNotLoadShowsTheFallbackOrNothing)
{
    // The name and extension match, so the lookup finds this file, but its bytes do not decode as
    // a picture.
    dir.write("Thumbnail/bad.jpg", "this is no picture");
    QWidget parent;
    // The tile gets the looked-up file and a second file; an empty name resolves to NoImage.jpg,
    // as the hostile-names test shows. When the first fails to load, the tile is expected to show
    // the second.
    TGalleryTile tile(&parent, 3, QRect(6, 6, 266, 86), GalleryThumbnailFile(thumbs, "bad.swf"),
                      GalleryThumbnailFile(thumbs, QString()), "bad.swf", true);
    // PictureFile reports the file actually shown, not the one passed first.
    EXPECT_EQ(tile.PictureFile(), thumbs + "NoImage.jpg");
    EXPECT_FALSE(tile.Picture()->pixmap().isNull());
    EXPECT_EQ(tile.Caption()->text(), "bad.swf");
    EXPECT_EQ(tile.Tag(), 3);
    EXPECT_EQ(tile.geometry(), QRect(6, 6, 266, 86));

    // No fallback, an empty caption and false: expects no picture file, a null pixmap and no
    // caption label at all, so callers must check Caption() for nullptr.
    TGalleryTile empty(&parent, 0, QRect(0, 0, 136, 279), thumbs + "bad.jpg", QString(), QString(), false);
    EXPECT_EQ(empty.PictureFile(), QString());
    EXPECT_TRUE(empty.Picture()->pixmap().isNull());
    EXPECT_EQ(empty.Caption(), nullptr);
}

TEST_F(TileTest, LargePicturesAreDecodedAtTileSize)
{
    Picture("Thumbnail/big.jpg", Qt::red, "JPG", {4000, 3000});
    // The result is expected at exactly the asked size, although the 4000x3000 source has another
    // aspect.
    const QImage image = LoadThumbnailImage(thumbs + "big.jpg", QSize(260, 80));
    EXPECT_EQ(image.size(), QSize(260, 80));
    // A missing file gives a null image rather than an error.
    EXPECT_TRUE(LoadThumbnailImage(thumbs + "missing.jpg", QSize(10, 10)).isNull());
}

// On a screen scaled to 200% (the suite runs this again on one) the pictures the program draws or
// decodes have the screen's pixels: the wizard's and About's, the short list's first tile, thumbnails.
TEST_F(TileTest, SharpPicturesHaveAsManyPixelsAsTheScreenShows)
{
    // QGuiApplication::devicePixelRatio is the highest ratio among the screens, so on a 200%
    // screen this is 2.0.
    const qreal ratio = qApp->devicePixelRatio();
    for (const QPixmap &drawn : {ProgramPicture(QSize(210, 409)), DefaultHintPicture(false, QStringLiteral("Click to add a menu"))}) {
        EXPECT_EQ(drawn.devicePixelRatio(), ratio);
        // deviceIndependentSize is the pixel size divided by the ratio. At 2.0, the 210x409
        // program picture must hold 420x818 pixels.
        EXPECT_EQ(drawn.size(), (drawn.deviceIndependentSize() * ratio).toSize());
    }
    // The logical size stays what was asked, whatever the ratio.
    EXPECT_EQ(ProgramPicture(QSize(210, 409)).deviceIndependentSize().toSize(), QSize(210, 409));
    Picture("Thumbnail/big.jpg", Qt::red, "JPG", {1200, 400});
    const QImage image = LoadThumbnailImage(thumbs + "big.jpg", QSize(260, 80));
    // At 2.0 the thumbnail decodes to 520x160 pixels, and its ratio makes it paint as 260x80.
    EXPECT_EQ(image.size(), (QSizeF(260, 80) * ratio).toSize());
    EXPECT_EQ(image.devicePixelRatio(), ratio);
}

TEST_F(TileTest, APictureThatIsNotStretchedKeepsItsOwnSize)
{
    QWidget parent;
    // Stretched into an 86x86 tile, the 40x20 source is expected as an 80x80 pixmap, 6 less than
    // the tile on each side.
    TGalleryTile stretched(&parent, 0, QRect(6, 7, 86, 86), thumbs + "a.jpg", QString(), "a.jpg", true);
    EXPECT_TRUE(stretched.Picture()->hasScaledContents());
    EXPECT_EQ(stretched.Picture()->pixmap().size(), QSize(80, 80));
    // The extra false turns stretching off: the pixmap keeps the source's 40x20 and is centred in
    // the label.
    TGalleryTile centred(&parent, 0, QRect(6, 7, 86, 86), thumbs + "a.jpg", QString(), "a.jpg", true, false);
    EXPECT_FALSE(centred.Picture()->hasScaledContents());
    EXPECT_EQ(centred.Picture()->pixmap().size(), QSize(40, 20));
    EXPECT_EQ(centred.Picture()->alignment(), Qt::AlignCenter);
}

TEST_F(TileTest, ClicksAndHighlight)
{
    QWidget parent;
    parent.resize(600, 200);
    auto *one = new TGalleryTile(&parent, 0, QRect(6, 6, 266, 86), thumbs + "a.jpg", QString(), "a.swf", true);
    auto *two = new TGalleryTile(&parent, 1, QRect(278, 6, 266, 86), thumbs + "b.bmp", QString(), "b.swf", true);
    // Shown, so the simulated clicks reach visible widgets.
    parent.show();
    QList<int> clicked;
    // Each tile reports its Tag through OnClick; the lambda holds clicked by reference, which
    // outlives both tiles' use here.
    for (TGalleryTile *t : {one, two})
        t->OnClick = [&](TGalleryTile *x) { clicked << x->Tag(); };

    QTest::mouseClick(one->Picture(), Qt::LeftButton);
    QTest::mouseClick(two->Caption(), Qt::LeftButton);
    // A right click is expected not to fire OnClick, so only tags 0 and 1 are recorded.
    QTest::mouseClick(two->Picture(), Qt::RightButton);
    EXPECT_EQ(clicked, QList<int>({0, 1}));
    // A locked picture does nothing; its caption still answers.
    one->SetPictureClickable(false);
    QTest::mouseClick(one->Picture(), Qt::LeftButton);
    QTest::mouseClick(one->Caption(), Qt::LeftButton);
    EXPECT_EQ(clicked, QList<int>({0, 1, 0}));

    // HighlightTile marks the given tile among the parent's tiles and unmarks the others.
    HighlightTile(&parent, two);
    EXPECT_FALSE(one->IsHighlighted());
    EXPECT_TRUE(two->IsHighlighted());
    HighlightTile(&parent, one);
    EXPECT_TRUE(one->IsHighlighted());
    EXPECT_FALSE(two->IsHighlighted());
    // The highlight shows as a different Window colour in the tile's palette.
    EXPECT_NE(one->palette().color(QPalette::Window), two->palette().color(QPalette::Window));
    EXPECT_EQ(TileWithTag(&parent, 1), two);
    // An unknown tag gives nullptr, not the first tile.
    EXPECT_EQ(TileWithTag(&parent, 5), nullptr);
    // TilesOf lists the parent's tiles in creation order.
    EXPECT_EQ(TilesOf(&parent), QList<TGalleryTile *>({one, two}));
}
