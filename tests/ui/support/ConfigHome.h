#pragma once
// Points XDG_CONFIG_HOME at a fresh temporary folder for as long as the object lives, so that
// a test never reads or writes the user's real settings.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quillon::test {

class ConfigHome {
public:
    ConfigHome();
    ~ConfigHome();
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

}  // namespace quillon::test
