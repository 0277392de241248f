#pragma once

// What the screenshot tools share: the application, the state of the layers they draw with,
// and the output folder named on the command line (made when missing).

#include "support/layer_states.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QWidget>

#include <cstdio>

namespace nettal::benchkit {

struct ScreenshotTool {
    ScreenshotTool(int& argc, char** argv) : app(argc, argv)
    {
        if (argc < 2) {
            std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n",
                         qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()));
            return;
        }
        folder = QString::fromLocal8Bit(argv[1]);
        QDir().mkpath(folder);
    }

    // The window as it is drawn now, into the folder; false (and said) when it cannot be written.
    bool save(QWidget& window, const char* file) const
    {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(file);
        if (window.grab().save(path))
            return true;
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }

    QApplication app;
    WindowLayerStates states;
    // Empty, the usage told, when none was named.
    QString folder;
};

} // namespace nettal::benchkit
