#include "kxbase/logging.h"

Q_LOGGING_CATEGORY(lcCore, "kx.core")
Q_LOGGING_CATEGORY(lcCamera, "kx.camera")
Q_LOGGING_CATEGORY(lcImgProc, "kx.imgproc")
Q_LOGGING_CATEGORY(lcComm, "kx.comm")
