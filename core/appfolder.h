#pragma once

#include <QString>

// The application folder: every path under data/, log/ and results/ starts here.
// It is the executable's folder unless an override was set (tests, vocdesk-batch --app-dir).
QString appFolder();
void setAppFolderOverride(const QString &strFolder);
void clearAppFolderOverride();
