#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rl {

using physics_detail::ColliderAt;
using physics_detail::ToVec;

void PhysicsWorld::CollectContacts() {
  points_.clear();
  next_.clear();
  btDispatcher& dispatcher = impl_->dispatcher;
  std::uint32_t order = 0;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (!(point.getDistance() < 0)) continue;
      Collider* c0 = ColliderAt(o0, point.m_index0);
      Collider* c1 = ColliderAt(o1, point.m_index1);
      if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
      if (c0->world_ != this || c1->world_ != this) continue;
      const bool trigger = c0->isTrigger_ || c1->isTrigger_;
      if (!trigger) {
        const bool dynamic0 = c0->body_ != nullptr && !c0->body_->builtKinematic_;
        const bool dynamic1 = c1->body_ != nullptr && !c1->body_->builtKinematic_;
        if (!dynamic0 && !dynamic1) continue;
      }
      RawPoint raw;
      raw.trigger = trigger;
      raw.order = order++;
      raw.point = ToVec((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5);
      raw.separation = float(point.getDistance());
      Vec3 normal = ToVec(point.m_normalWorldOnB);  // from body 1 towards body 0
      if (c0->serial_ > c1->serial_) {
        std::swap(c0, c1);
        normal = -normal;
      }
      raw.a = c0->serial_;
      raw.b = c1->serial_;
      raw.ca = c0;
      raw.cb = c1;
      raw.normalOnB = normal;
      points_.push_back(raw);
    }
  }
  std::sort(points_.begin(), points_.end(), [](const RawPoint& x, const RawPoint& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    if (x.trigger != y.trigger) return x.trigger < y.trigger;
    return x.order < y.order;
  });
  for (std::uint32_t i = 0; i < points_.size(); ++i) {
    const RawPoint& raw = points_[i];
    if (!next_.empty() && next_.back().a == raw.a && next_.back().b == raw.b &&
        next_.back().trigger == raw.trigger) {
      ++next_.back().pointCount;
      continue;
    }
    LiveContact contact;
    contact.a = raw.a;
    contact.b = raw.b;
    contact.trigger = raw.trigger;
    contact.ca = raw.ca;
    contact.cb = raw.cb;
    contact.pointBegin = i;
    contact.pointCount = 1;
    next_.push_back(contact);
  }
}

void PhysicsWorld::ReserveContacts(std::size_t colliders) {
  // Room for a heap of limp bodies: each collider touching two others, with up to four points
  // a pair, so the first time the world is that busy allocates nothing.
  const std::size_t contacts = 2 * colliders;
  live_.reserve(contacts);
  next_.reserve(contacts);
  liveBySecond_.reserve(contacts);
  events_.reserve(2 * contacts);
  points_.reserve(4 * contacts);
  endedByLeaving_.reserve(contacts);
}

namespace {
template <class C>
bool KeyLess(const C& x, const C& y) {
  if (x.a != y.a) return x.a < y.a;
  if (x.b != y.b) return x.b < y.b;
  return x.trigger < y.trigger;
}
}  // namespace

PhysicsWorld::LiveContact* PhysicsWorld::FindLive(const LiveContact& key) {
  auto it =
      std::lower_bound(live_.begin(), live_.end(), key,
                       [](const LiveContact& x, const LiveContact& y) { return KeyLess(x, y); });
  return it == live_.end() || KeyLess(key, *it) || it->ended ? nullptr : &*it;
}

void PhysicsWorld::DeliverContacts() {
  events_.clear();
  // Merge the contacts of the last step with this step's: both lists are sorted by key. A pair
  // that goes on keeps what each side has heard of it; one ended since (a side left the world)
  // was told already, and starts afresh if it still touches.
  std::size_t i = 0;
  auto ended = [&](const LiveContact& old) {
    if (!old.ended && (old.heardA || old.heardB)) events_.push_back({Phase::Exit, old});
  };
  for (LiveContact& now : next_) {
    while (i < live_.size() && KeyLess(live_[i], now)) ended(live_[i++]);
    if (i < live_.size() && !KeyLess(now, live_[i])) {
      if (!live_[i].ended) {
        now.heardA = live_[i].heardA;
        now.heardB = live_[i].heardB;
      }
      ++i;
    }
  }
  for (; i < live_.size(); ++i) ended(live_[i]);
  for (const LiveContact& now : next_) events_.push_back({Phase::Stay, now});
  live_.swap(next_);
  // Each live contact ends at most once before the next step.
  endedByLeaving_.reserve(live_.capacity());
  endedContacts_ = 0;
  liveBySecond_.resize(live_.size());
  for (std::uint32_t k = 0; k < live_.size(); ++k) liveBySecond_[k] = k;
  std::sort(liveBySecond_.begin(), liveBySecond_.end(), [&](std::uint32_t x, std::uint32_t y) {
    return live_[x].b != live_[y].b ? live_[x].b < live_[y].b : x < y;
  });
  // Callbacks may end contacts (disabling a collider raises its exits at once) but cannot add
  // any; Deliver checks each pair against the live list before each side hears of it.
  for (std::size_t e = 0; e < events_.size(); ++e) {
    const ContactEvent event = events_[e];
    Deliver(event);
  }
}

void PhysicsWorld::EndContactsOf(Collider& collider, bool raiseExits) {
  ++endings_;
  // Its contacts as the second collider, then as the first: the order of the sorted list.
  const std::uint32_t serial = collider.serial_;
  auto second = std::lower_bound(liveBySecond_.begin(), liveBySecond_.end(), serial,
                                 [&](std::uint32_t k, std::uint32_t s) { return live_[k].b < s; });
  auto first = std::lower_bound(live_.begin(), live_.end(), serial,
                                [](const LiveContact& c, std::uint32_t s) { return c.a < s; });
  const std::size_t ownEnded = endedByLeaving_.size();
  auto end = [&](LiveContact& contact) {
    if (contact.ended) return;
    contact.ended = true;
    ++endedContacts_;
    // Bodies resting on it would otherwise sleep on in mid-air.
    const Collider* other = contact.ca == &collider ? contact.cb : contact.ca;
    Rigidbody* body = other->body_;
    if (body != nullptr && body->rb_ != nullptr && body->inWorld_ && !body->builtKinematic_) {
      body->rb_->activate(true);
    }
    if (raiseExits && (contact.heardA || contact.heardB)) endedByLeaving_.push_back(contact);
  };
  for (; second != liveBySecond_.end() && live_[*second].b == serial; ++second) end(live_[*second]);
  for (; first != live_.end() && first->a == serial; ++first) end(*first);
  const std::size_t ownEnd = endedByLeaving_.size();
  for (std::size_t k = ownEnded; k < ownEnd; ++k) {
    // A copy: a callback that takes another collider out grows the stack above this part.
    ContactEvent event{Phase::Exit, endedByLeaving_[k]};
    event.contact.pointCount = 0;
    Deliver(event);
  }
  endedByLeaving_.resize(ownEnded);
}

void PhysicsWorld::Deliver(const ContactEvent& event) {
  Impl& impl = *impl_;
  if (impl.scratch.size() <= impl.depth) impl.scratch.push_back(std::make_unique<Collision>());
  Collision& collision = *impl.scratch[impl.depth];
  ++impl.depth;

  auto velocityOf = [](const Collider& c) {
    const Rigidbody* body = c.body_;
    return body != nullptr && body->rb_ != nullptr ? ToVec(body->rb_->getLinearVelocity())
                                                   : Vec3(0.0f);
  };
  const bool exit = event.phase == Phase::Exit;
  // Only a callback that ended contacts can have ended this one: look again only then.
  std::uint64_t checked = endings_;
  bool alive = exit || FindLive(event.contact) != nullptr;
  auto still = [&]() {
    if (exit || checked == endings_) return alive;
    checked = endings_;
    alive = FindLive(event.contact) != nullptr;
    return alive;
  };
  // Each side hears enter once, then stay every step, then exit once, and exit only after an
  // enter: a side whose enter a callback pre-empted hears nothing of the pair.
  auto side = [&](bool sideA) {
    Collider& self = sideA ? *event.contact.ca : *event.contact.cb;
    Collider& other = sideA ? *event.contact.cb : *event.contact.ca;
    Phase phase = Phase::Exit;
    if (exit) {
      if (!(sideA ? event.contact.heardA : event.contact.heardB)) return;
    } else {
      LiveContact* live = still() ? FindLive(event.contact) : nullptr;
      if (live == nullptr) return;
      bool& heard = sideA ? live->heardA : live->heardB;
      phase = heard ? Phase::Stay : Phase::Enter;
      heard = true;
    }
    if (!event.contact.trigger) {
      collision.collider = &other;
      collision.object = &other.Owner();
      collision.rigidbody = other.body_;
      collision.thisCollider = &self;
      collision.relativeVelocity = velocityOf(other) - velocityOf(self);
      collision.contacts.clear();
      const float normalSign = sideA ? 1.0f : -1.0f;
      for (std::uint32_t p = 0; !exit && p < event.contact.pointCount; ++p) {
        const RawPoint& raw = points_[event.contact.pointBegin + p];
        collision.contacts.push_back({raw.point, raw.normalOnB * normalSign, raw.separation});
      }
    }
    SceneObject* receivers[2] = {&self.Owner(), nullptr};
    if (self.body_ != nullptr && &self.body_->Owner() != &self.Owner()) {
      receivers[1] = &self.body_->Owner();
    }
    for (SceneObject* receiver : receivers) {
      if (receiver == nullptr) continue;
      for (std::size_t k = 0; k < receiver->Behaviours().size(); ++k) {
        Behaviour& b = *receiver->Behaviours()[k];
        if (!b.IsActiveAndEnabled()) continue;
        if (!still()) return;
        if (event.contact.trigger) {
          switch (phase) {
            case Phase::Enter:
              b.OnTriggerEnter(other);
              break;
            case Phase::Stay:
              b.OnTriggerStay(other);
              break;
            case Phase::Exit:
              b.OnTriggerExit(other);
              break;
          }
        } else {
          switch (phase) {
            case Phase::Enter:
              b.OnCollisionEnter(collision);
              break;
            case Phase::Stay:
              b.OnCollisionStay(collision);
              break;
            case Phase::Exit:
              b.OnCollisionExit(collision);
              break;
          }
        }
      }
    }
  };
  side(true);
  side(false);
  --impl.depth;
}

}  // namespace rl
