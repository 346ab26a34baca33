/*
 * Lets Qt handle pending events once, without user input or socket notifiers, then blocks the
 * calling thread; with no application object it only sleeps.
 */
#include "platform/Pause.h"

#include <QCoreApplication>
#include <QThread>

namespace kv {

void PauseAfterRepaint(int milliseconds) {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace kv
