/*
 * Defines the lcCapture logging category that the header declares.
 */
#include "CaptureLogging.h"

Q_LOGGING_CATEGORY(lcCapture, "dazuzeru.capture")
