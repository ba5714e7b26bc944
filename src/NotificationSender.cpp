#include "NotificationSender.h"
