/*
 * Passes translation on to the application object, so that callers need not check whether one
 * exists.
 */
#include "fw/Translation.h"

#include "fw/Application.h"

namespace fw {

QString TranslateText(const QString& text)
{
    const Application* application = app();
    return application ? application->TranslateText(text) : text;
}

void TranslateWindow(QWidget* window)
{
    if (Application* application = app())
        application->TranslateWindow(window);
}

} // namespace fw
