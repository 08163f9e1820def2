// Compiles the shared decoder body with an empty target attribute, so it needs no processor
// extensions.
#define QM_DECODER_NAMESPACE doc_decoders::portable
#define QM_DECODER_TARGET
#define QM_DECODER_WIDE 0
#include "ebook/DocDecoderBody.h"
