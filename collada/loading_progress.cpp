#include "collada/loading_progress.h"

#include "platform/demo_app_calls.h"

namespace nsDedoZudazu::nsColladaParser {

// Documents are also read where no application object exists (tools, tests): no step is drawn then.
void reportLoadingStep() {
    demoLoadingStep();
}

} // namespace nsDedoZudazu::nsColladaParser
