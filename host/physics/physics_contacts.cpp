// Contacts: the solid pairs Box2D reports, our own trigger pass over its broadphase, and the
// queued delivery of reports to components (order documented in docs/physics.md).
#include <algorithm>

#include "host/core/game_object.hpp"
#include "host/physics/detail/physics_core.hpp"

namespace Host::detail {
namespace {

// Turns overlaps between colliders into enter, stay and exit reports and hands them to components.
// Box2D's callbacks collect solid pairs during its step, while trigger pairs come from a separate
// search of its broadphase. Both are kept in vectors sorted by pair key and compared with what was
// last reported, which fills one queue. The trigger search must run before its comparison, and
// delivery comes last. Each pair remembers which side its enter report reached, so stays and exits
// go to that side only. When a collider leaves, its remaining exits bypass the queue and go
// through a separate stack.
template <class F> struct QueryFn {
    F fn;
    bool QueryCallback(int32 proxyId) { return fn(proxyId); }
};
template <class F> QueryFn(F) -> QueryFn<F>;

// In Box2D only a circle's radius is real size. The other shapes carry a thin collision skin in
// `m_radius`, so they count as 0 here.
float TrueRadius(const b2Shape* s) {
    return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f;
}

// Whether a component's object, or any ancestor, is waiting to be destroyed.
bool Dying(const Component& c) {
    if (c.IsDestroying()) return true;
    for (const Transform* t = &c.Transform(); t; t = t->Parent())
        if (t->GameObject().IsDestroying()) return true;
    return false;
}

// Exits sort before enters and enters before stays, by the enum's values. Within a kind the lower
// pair key goes first, then the side with the lower id: for colliders 3 and 7, the report to 3
// precedes the one to 7.
bool ReportLess(const Report& a, const Report& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.key != b.key) return a.key < b.key;
    return a.self->PhysicsId() < b.self->PhysicsId();
}

// Binary search, so `pairs` must be sorted by key. The pointer is good only until the vector next
// gains or loses an element.
template <class Pair> Pair* FindPair(std::vector<Pair>& pairs, uint64_t key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

} // namespace

// Exact overlap of two shapes, without Box2D's collision skin: triggers and overlap queries
// meet what the level shows.
bool ShapesOverlap(const b2Shape* a, int32 ia, const b2Transform& xa, const b2Shape* b, int32 ib,
                   const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(a, ia);
    in.proxyB.Set(b, ib);
    in.transformA = xa;
    in.transformB = xb;
    // Distance is measured between the bare cores, since Box2D's own radii would bring the skin
    // back in. The real radii are added in the comparison below.
    in.useRadii = false;
    b2SimplexCache cache;
    // An empty cache makes b2Distance start from scratch; it reads this count as input.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    // Two circles of radius 0.5 with centres 0.9 apart overlap, as 0.9 < 1.0. The small tolerance
    // is essential for polygons: overlapping ones have distance 0 and radii 0, and 0 < 0 would be
    // false.
    return out.distance < TrueRadius(a) + TrueRadius(b) + 10.0f * b2_epsilon;
}

bool PhysicsCore::PairAllowed(const Collider2D& a, const Collider2D& b) const {
    if (a.b2body_ == b.b2body_) return false;                                     // parts of one body
    if (!a.body_ && !b.body_ && &a.GameObject() == &b.GameObject()) return false; // one static object
    const int la = a.GameObject().Layer(), lb = b.GameObject().Layer();
    // Bit `lb` of row `la` decides, so layers 3 and 5 test bit 5 of row 3. Only the row of `a` is
    // read, so swapping the arguments gives the same answer only while the matrix is symmetric.
    if (!((layerMasks_[static_cast<size_t>(la)] >> lb) & 1u)) return false;
    if (!ignoredPairs_.empty() &&
        std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), PairKey(a.id_, b.id_)))
        return false;
    return true;
}

// ---------------------------------------------------------------- Box2D callbacks (inside its step)

bool PhysicsCore::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    // A false result keeps Box2D from making a contact at all, so BeginContact and EndContact deal
    // with solid pairs only.
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b || a->isTrigger_ || b->isTrigger_) return false; // triggers go through our own pass
    return PairAllowed(*a, *b);
}

SolidPair* PhysicsCore::FindSolid(uint64_t key) {
    return FindPair(solidPairs_, key);
}
TriggerPair* PhysicsCore::FindTrigger(uint64_t key) {
    return FindPair(triggerPairs_, key);
}

void PhysicsCore::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a->core_ != this || b->core_ != this) return;
    const uint64_t key = PairKey(a->id_, b->id_);
    // The lower bound is also the insertion point that keeps `solidPairs_` sorted for FindSolid.
    auto it = std::lower_bound(solidPairs_.begin(), solidPairs_.end(), key,
                               [](const SolidPair& p, uint64_t k) { return p.key < k; });
    if (it == solidPairs_.end() || it->key != key) {
        SolidPair p;
        p.key = key;
        p.low = a->id_ < b->id_ ? a : b;
        p.high = a->id_ < b->id_ ? b : a;
        it = solidPairs_.insert(it, p);
    }
    SolidPair& p = *it;
    // Colliders with several fixtures or shape children can have several contacts at once, so the
    // pair counts them and ends only when the count is back at 0.
    ++p.contacts;
    // A pair already reported as touching needs no new contact data. If it parts and meets again
    // within one step, no report results.
    if (p.touching) return;
    // Record where and how fast the pair met, before the solver resolves it.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const bool aLow = a == p.low;
    // The first contact of the step fixes the normal and velocities; later ones only add points,
    // up to kMaxContacts.
    if (!p.captured) {
        p.captured = true;
        p.data = {};
        // Box2D's normal points from fixture A to fixture B. It is flipped when A is the higher-id
        // collider, so the stored one runs from low to high.
        const b2Vec2 n = aLow ? wm.normal : -wm.normal;
        p.data.normal = FromB2(n);
        p.data.velocityLow = FromB2(p.low->b2body_->GetLinearVelocity());
        p.data.velocityHigh = FromB2(p.high->b2body_->GetLinearVelocity());
    }
    const int32 n = contact->GetManifold()->pointCount;
    for (int32 i = 0; i < n && p.data.count < Collision2D::kMaxContacts; ++i)
        p.data.points[static_cast<size_t>(p.data.count++)] = FromB2(wm.points[i]);
}

// Only lowers the count; the pair stays in the list so that DiffSolids can queue its exits. Box2D
// also calls this when touching fixtures are destroyed, and if EndOverlaps has erased the pair by
// then, the lookup finds nothing and the call has no effect.
void PhysicsCore::EndContact(b2Contact* contact) {
    const Collider2D* a = ColliderOf(contact->GetFixtureA());
    const Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    if (SolidPair* p = FindSolid(PairKey(a->id_, b->id_)); p && p->contacts > 0) --p->contacts;
}

// ---------------------------------------------------------------- after the step

void PhysicsCore::TriggerPass() {
    scratchPairs_.clear();
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    for (Collider2D* t : colliders_) {
        if (!t->built_ || !t->isTrigger_) continue;
        for (b2Fixture* f : t->fixtures_) {
            const b2Transform& xf = f->GetBody()->GetTransform();
            auto query = QueryFn{[&](int32 proxyId) {
                const auto* proxy = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
                b2Fixture* g = proxy->fixture;
                Collider2D* o = ColliderOf(g);
                if (o == t) return true;
                if (o->isTrigger_ && o->id_ < t->id_) return true; // found from the other trigger
                if (!PairAllowed(*t, *o)) return true;
                const uint64_t key = PairKey(t->id_, o->id_);
                // Cheap skip for repeated hits in a row, before the exact test. Repeats that are
                // not adjacent are removed after the sort.
                if (!scratchPairs_.empty() && scratchPairs_.back().key == key) return true;
                if (!ShapesOverlap(f->GetShape(), 0, xf, g->GetShape(), proxy->childIndex,
                                   g->GetBody()->GetTransform()))
                    return true;
                scratchPairs_.push_back({key, t->id_ < o->id_ ? t : o, t->id_ < o->id_ ? o : t});
                return true;
            }};
            // The broadphase works on enlarged boxes, so the query yields candidates that may not
            // touch; ShapesOverlap settles each one. Returning true from the callback keeps the
            // query going.
            bp.Query(&query, f->GetAABB(0));
        }
    }
    // DiffTriggers and FindTrigger rely on this order, and std::unique needs equal keys side by
    // side.
    std::sort(scratchPairs_.begin(), scratchPairs_.end(),
              [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
    scratchPairs_.erase(
        std::unique(scratchPairs_.begin(), scratchPairs_.end(),
                    [](const TriggerPair& a, const TriggerPair& b) { return a.key == b.key; }),
        scratchPairs_.end());
}

void PhysicsCore::Queue(ReportKind kind, bool trigger, uint64_t key, Collider2D* self, Collider2D* other,
                        const ContactData* data) {
    // Contact data is copied, so the report outlives changes to the pair. The body stays null
    // because DeliverSide looks it up when a queued report goes out.
    Report r{kind, trigger, false, key, self, other, data ? *data : ContactData{}, nullptr};
    queue_.push_back(r);
}

// With old pairs 1-2 and 1-5 and new pairs 1-5 and 2-3, pair 1-2 exits, 1-5 stays, and 2-3 enters
// and stays in the same step.
void PhysicsCore::DiffTriggers() {
    // Both lists are sorted by key: walk them together.
    size_t i = 0, j = 0;
    auto exitPair = [&](const TriggerPair& p) {
        // A side that never got its enter gets no exit either.
        if (p.enteredLow) Queue(ReportKind::Exit, true, p.key, p.low, p.high, nullptr);
        if (p.enteredHigh) Queue(ReportKind::Exit, true, p.key, p.high, p.low, nullptr);
    };
    auto stayPair = [&](const TriggerPair& p) {
        Queue(ReportKind::Stay, true, p.key, p.low, p.high, nullptr);
        Queue(ReportKind::Stay, true, p.key, p.high, p.low, nullptr);
    };
    while (i < triggerPairs_.size() || j < scratchPairs_.size()) {
        if (j == scratchPairs_.size() ||
            (i < triggerPairs_.size() && triggerPairs_[i].key < scratchPairs_[j].key)) {
            exitPair(triggerPairs_[i++]);
        } else if (i == triggerPairs_.size() || scratchPairs_[j].key < triggerPairs_[i].key) {
            TriggerPair& p = scratchPairs_[j++];
            Queue(ReportKind::Enter, true, p.key, p.low, p.high, nullptr);
            Queue(ReportKind::Enter, true, p.key, p.high, p.low, nullptr);
            stayPair(p);
        } else {
            TriggerPair& p = scratchPairs_[j++];
            // Fresh pairs start with both flags false. Without this copy Deliver would skip the
            // stays, and the exits would never be queued.
            p.enteredLow = triggerPairs_[i].enteredLow;
            p.enteredHigh = triggerPairs_[i].enteredHigh;
            ++i;
            stayPair(p);
        }
    }
    // The new list becomes the current one before delivery, so Deliver looks up and marks flags in
    // it. The old list is cleared by the next TriggerPass.
    triggerPairs_.swap(scratchPairs_);
}

// Compares the contact count after the step with the state last reported. Solid pairs get enter
// and exit reports but no stays.
void PhysicsCore::DiffSolids() {
    for (SolidPair& p : solidPairs_) {
        if (p.contacts > 0 && !p.touching) {
            p.touching = true;
            Queue(ReportKind::Enter, false, p.key, p.low, p.high, &p.data);
            Queue(ReportKind::Enter, false, p.key, p.high, p.low, &p.data);
        } else if (p.contacts == 0 && p.touching) {
            // An exit carries the velocities of this moment, with no points and a zero normal. A
            // collider without a body counts as at rest.
            ContactData d;
            d.velocityLow = p.low->b2body_ ? FromB2(p.low->b2body_->GetLinearVelocity()) : Vector2{};
            d.velocityHigh = p.high->b2body_ ? FromB2(p.high->b2body_->GetLinearVelocity()) : Vector2{};
            if (p.enteredLow) Queue(ReportKind::Exit, false, p.key, p.low, p.high, &d);
            if (p.enteredHigh) Queue(ReportKind::Exit, false, p.key, p.high, p.low, &d);
            p.touching = false;
        }
        p.captured = false;
    }
    // Drops pairs that have just exited, and those that met and parted within one step, which are
    // never reported.
    solidPairs_.erase(std::remove_if(solidPairs_.begin(), solidPairs_.end(),
                                     [](const SolidPair& p) { return p.contacts == 0 && !p.touching; }),
                      solidPairs_.end());
}

// ---------------------------------------------------------------- delivery

void PhysicsCore::Deliver() {
    std::sort(queue_.begin(), queue_.end(), ReportLess);
    // The cursor is a member and moves on before delivery, so EndOverlaps, when a receiver
    // triggers it, sees exactly the reports still to come.
    for (cursor_ = 0; cursor_ < queue_.size();) {
        const size_t i = cursor_++;
        if (queue_[i].dropped) continue;
        const Report r = queue_[i];
        if (r.kind != ReportKind::Exit) {
            // Nothing begins or goes on with an object that is on its way out.
            if (Dying(*r.self) || Dying(*r.other)) continue;
            // The flag is looked up anew for each report, because an earlier receiver may have
            // caused the pair to be erased. In that case the report is skipped.
            bool* entered = nullptr;
            const bool selfLow = r.self->id_ < r.other->id_;
            if (r.trigger) {
                if (TriggerPair* p = FindTrigger(r.key)) entered = selfLow ? &p->enteredLow : &p->enteredHigh;
            } else if (SolidPair* p = FindSolid(r.key)) {
                entered = selfLow ? &p->enteredLow : &p->enteredHigh;
            }
            if (!entered) continue;
            // Set before the receiver runs: if it switches a collider off, EndOverlaps already
            // knows this side is owed an exit. A stay whose enter was skipped is skipped too.
            if (r.kind == ReportKind::Enter)
                *entered = true;
            else if (!*entered)
                continue;
        }
        DeliverSide(r, false);
    }
    queue_.clear();
    cursor_ = 0;
}

void PhysicsCore::DeliverSide(const Report& r, bool immediate) {
    Collider2D& self = *r.self;
    Collider2D& other = *r.other;
    // Receivers run arbitrary code: whatever is touched after one returns is held weakly.
    const Ref<Collider2D> selfAlive(&self), otherAlive(&other);
    // An immediate report uses the body noted when it was made, since the collider may have lost
    // it by now.
    const Ref<Rigidbody2D> body(immediate ? r.selfBody : self.body_);

    Collision2D collision;
    if (!r.trigger) {
        const bool selfLow = self.id_ < other.id_;
        collision.collider = &other;
        collision.ownCollider = &self;
        // The stored normal runs from low to high, while the receiver wants it from the other
        // collider toward itself, so the low side gets it negated. Likewise, with low moving at
        // (2, 0) and high at rest, low sees a relative velocity of (-2, 0) and high sees (2, 0).
        collision.normal = selfLow ? -r.data.normal : r.data.normal;
        collision.relativeVelocity =
            selfLow ? r.data.velocityHigh - r.data.velocityLow : r.data.velocityLow - r.data.velocityHigh;
        collision.contactCount = r.data.count;
        for (int k = 0; k < r.data.count; ++k)
            collision.contacts[static_cast<size_t>(k)] = {r.data.points[static_cast<size_t>(k)],
                                                          collision.normal};
    }

    // A queued report stops once either collider was switched off meanwhile (its exits went out then).
    auto valid = [&] {
        return selfAlive && otherAlive && (immediate || (self.core_ == this && other.core_ == this));
    };
    auto deliverTo = [&](GameObject& target) {
        const Ref<GameObject> alive(&target);
        // Components added by a receiver are not called for this report. The second bound in the
        // loop covers receivers that remove some.
        const size_t n = target.Components().size();
        for (size_t k = 0; k < n && alive && k < target.Components().size(); ++k) {
            Component* c = target.Components()[k].get();
            if (!c->IsActiveAndEnabled() || Dying(*c)) continue;
            if (!valid()) return;
            if (r.trigger) {
                switch (r.kind) {
                case ReportKind::Enter:
                    Engine::Guard(c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
                    break;
                case ReportKind::Stay:
                    Engine::Guard(c, "OnTriggerStay2D", [&] { c->OnTriggerStay2D(other); });
                    break;
                case ReportKind::Exit:
                    Engine::Guard(c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
                    break;
                }
            } else if (r.kind == ReportKind::Enter) {
                Engine::Guard(c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(collision); });
            } else if (r.kind == ReportKind::Exit) {
                Engine::Guard(c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(collision); });
            }
        }
    };

    GameObject& own = self.GameObject();
    deliverTo(own);
    if (!valid()) return;
    Rigidbody2D* rb = body.Get();
    // A collider on a child object also reports to its body's object, but not twice when both are
    // the same object. A queued report skips this if the collider has changed bodies meanwhile.
    if (rb && &rb->GameObject() != &own && (immediate || self.body_ == rb)) deliverTo(rb->GameObject());
}

// Forgets all pairs of `c` and stacks the exits still owed in `immediate_`; sending them is left
// to DeliverImmediate. Without `report` only the bookkeeping is done.
void PhysicsCore::EndOverlaps(Collider2D& c, bool report) {
    auto exitReport = [&](bool trigger, uint64_t key, Collider2D* self, Collider2D* other,
                          const ContactData* data) {
        if (!report) return;
        Report r{ReportKind::Exit, trigger, false, key, self, other, data ? *data : ContactData{},
                 self->body_};
        r.data.count = 0;
        immediate_.push_back(r);
    };
    // Outer deliveries may already have reports on the stack, so only those added from here on are
    // sorted.
    const size_t base = immediate_.size();
    // Reports of this step not yet delivered: an exit still goes out now, the rest never will.
    for (size_t i = cursor_; i < queue_.size(); ++i) {
        Report& r = queue_[i];
        if (r.dropped || (r.self != &c && r.other != &c)) continue;
        // Marked rather than erased, because Deliver may be walking the queue by index. Queued
        // exits have to be rescued here, as their pairs are no longer reported by the loops below.
        r.dropped = true;
        if (r.kind == ReportKind::Exit) exitReport(r.trigger, r.key, r.self, r.other, &r.data);
    }
    // A pair whose enter is still queued has its flags unset, so neither enter nor exit goes out.
    for (const TriggerPair& p : triggerPairs_) {
        if (p.low != &c && p.high != &c) continue;
        if (p.enteredLow) exitReport(true, p.key, p.low, p.high, nullptr);
        if (p.enteredHigh) exitReport(true, p.key, p.high, p.low, nullptr);
    }
    triggerPairs_.erase(std::remove_if(triggerPairs_.begin(), triggerPairs_.end(),
                                       [&](const TriggerPair& p) { return p.low == &c || p.high == &c; }),
                        triggerPairs_.end());
    for (const SolidPair& p : solidPairs_) {
        // A pair not yet reported as touching owes no exits, but it is still erased below.
        if ((p.low != &c && p.high != &c) || !p.touching) continue;
        ContactData d;
        d.velocityLow = p.low->b2body_ ? FromB2(p.low->b2body_->GetLinearVelocity()) : Vector2{};
        d.velocityHigh = p.high->b2body_ ? FromB2(p.high->b2body_->GetLinearVelocity()) : Vector2{};
        if (p.enteredLow) exitReport(false, p.key, p.low, p.high, &d);
        if (p.enteredHigh) exitReport(false, p.key, p.high, p.low, &d);
    }
    solidPairs_.erase(std::remove_if(solidPairs_.begin(), solidPairs_.end(),
                                     [&](const SolidPair& p) { return p.low == &c || p.high == &c; }),
                      solidPairs_.end());
    std::sort(immediate_.begin() + static_cast<std::ptrdiff_t>(base), immediate_.end(), ReportLess);
}

void PhysicsCore::DeliverImmediate(size_t from) {
    // Receivers may switch further colliders off; their exits stack above ours and are delivered
    // (and dropped) before we go on.
    for (size_t i = from; i < immediate_.size(); ++i) {
        // A copy, because a nested call can grow the vector and move its elements.
        const Report r = immediate_[i];
        DeliverSide(r, true);
    }
    // Cuts the stack back to where this call began. If reports 0 and 1 are ours and delivering 0
    // stacks three more, the nested call starts at 2 and resizes to 2, and we go on with 1.
    immediate_.resize(from);
}

} // namespace Host::detail
