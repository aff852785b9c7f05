#pragma once

#include <QLoggingCategory>

// Diagnostics of device discovery and the capture pipelines.
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
