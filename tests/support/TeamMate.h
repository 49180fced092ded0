#pragma once
// Another user of a team folder: one that both may write, without the sticky bit, so that either may
// rename any entry. The mate watches a folder of the test user's there by inotify and, the moment the
// program makes a temporary file in it (a name that extends an earlier temporary-form name, as a
// writer's temporaries extend its lock file's), swaps something under the program's feet. Every file
// that appears there is also tried for writing, as the mate would try to get at the user's data.
#include <QMap>
#include <QString>
#include <sys/types.h>

class TeamMate {
public:
    enum class Swap {
        TemporaryForLink, // each temporary is renamed aside and a link to lure takes its name
        TemporaryForFifo, // each temporary is renamed aside and a FIFO takes its name
        // At the first temporary the folder is renamed to MovedTo() and a folder of the mate's takes
        // its place, holding links (name: where it leads) and a file of the mate's under the
        // temporary's name.
        Folder
    };
    // A FIFO the mate made is opened by the mate itself once patience has passed, so that whoever
    // waits on it goes on: a hang shows as a wait of at least that long. Only root can start one.
    TeamMate(const QString &folder, Swap swap, const QString &lure = QString(),
             const QMap<QString, QString> &links = {}, int patienceMs = 20000);
    ~TeamMate();
    TeamMate(const TeamMate &) = delete;
    TeamMate &operator=(const TeamMate &) = delete;

    bool Ready() const { return m_ready; }
    QString MovedTo() const { return m_folder + QStringLiteral(".moved"); }

    struct TReport {
        int Swaps = 0;
        int Opened = 0; // files of the user's the mate could open for writing
    };
    // Stops watching and tells what happened.
    TReport Stop();

private:
    QString m_folder;
    pid_t m_pid = -1;
    int m_stop = -1;
    int m_report = -1;
    bool m_ready = false;
    TReport m_result;
};
