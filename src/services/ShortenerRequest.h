#pragma once

#include "HttpsRequest.h"

// What a shortener service wants sent.
using ShortenerRequest = HttpsRequest;
