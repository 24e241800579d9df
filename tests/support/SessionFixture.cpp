// The window model over a skin fixture, for the suites that link the session.

#include "session/SkinSession.h"
#include "support/SkinFixture.h"

using namespace o2t;

namespace o2t::testsupport {

o2t::TSkinSession& TSkinFixture::Session()
{
    if (!session_) {
        session_ = std::make_unique<o2t::TSkinSession>(Paths());
        session_->LoadNotShowCaptions();
    }
    return *session_;
}

} // namespace o2t::testsupport
