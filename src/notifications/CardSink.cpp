#include "CardSink.h"
