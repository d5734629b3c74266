/*
 * Creates each object's anchor and, on destruction, frees it unless handles remain to do so.
 */
#include "host/core/ref.hpp"

namespace Host {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : anchor_(new Anchor), id_(nextInstanceId++) { anchor_->target = this; }

Object::~Object() {
    anchor_->target = nullptr;
    anchor_->ownerAlive = false;
    if (anchor_->handles == 0) delete anchor_;
}

} // namespace Host
