/*
 * Runs a command in a child shell, waits for it and returns how it ended with its error output.
 */
#include "support/ShellRun.h"

#include <QFileInfo>
#include <QProcess>

#include "support/Settled.h"

namespace quillon::test {

ShellRun RunInShell(const QString& command, const QString& folder) {
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // First in PATH, the program's folder wins over an installed copy, while other tools are still
    // found.
    environment.insert("PATH", QFileInfo(QUILLON_PROGRAM).absolutePath() + ":" + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(folder);
    shell.start(command.contains("$'") ? "bash" : "sh", {"-c", command});
    ShellRun run;
    // After a timeout or a crash Finished is false, and ExitCode then means nothing.
    run.Finished = shell.waitForFinished(HangMs) && shell.exitStatus() == QProcess::NormalExit;
    run.ExitCode = shell.exitCode();
    run.Errors = QString::fromLocal8Bit(shell.readAllStandardError());
    return run;
}

}  // namespace quillon::test
