#pragma once

// Long tool tips wrap at a readable width: Qt shows plain text in one line as long as the
// screen, so the application shows such a tip as a paragraph. The tip's text stays as set.

class QCoreApplication;
class QString;

namespace nettal {

// Plain tips of more characters than this are shown as a wrapping paragraph.
inline constexpr int ToolTipWrapFrom = 70;

// The text a tip is shown with: itself, or a paragraph that wraps for a long plain one.
QString WrappedToolTip(const QString& text);

void InstallToolTipWrap(QCoreApplication* application);

} // namespace nettal
