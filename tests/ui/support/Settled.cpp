#include "support/Settled.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>
#include <QTimer>

namespace quillon::test {

bool HandlePostedEvents() {
    bool reached = false;
    const QObject marker;  // a marker not reached in time goes with it, unheard
    QTimer::singleShot(0, &marker, [&reached] { reached = true; });
    const QDeadlineTimer deadline(HangMs);
    while (!reached && !deadline.hasExpired()) QTest::qWait(1);
    return reached;
}

bool StartedProcessesEnded() {
    // Every thread's children: a program may be started from any of them.
    const QDir tasks("/proc/self/task");
    bool listed = false;  // without the children lists nothing can be told: never true then
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + "/children"));
        if (!children.open(QIODevice::ReadOnly)) continue;
        listed = true;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            if (pid.trimmed().isEmpty()) continue;
            QFile stat("/proc/" + pid.trimmed() + "/stat");
            // "PID (NAME) STATE ...": the name may hold blanks and parentheses, the state follows the last ')'.
            if (!stat.open(QIODevice::ReadOnly)) continue;  // collected meanwhile
            const QByteArray line = stat.readAll();
            const qsizetype end = line.lastIndexOf(')');
            if (end >= 0 && end + 2 < line.size() && line[end + 2] != 'Z') return false;
        }
    }
    return listed;
}

}  // namespace quillon::test
