#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ebook/DocDecoders.h"

#define QM_DECODER_NAMESPACE doc_decoders::portable
#define QM_DECODER_TARGET
#define QM_DECODER_WIDE 0
#include "ebook/DocDecoderBody.h"
