#pragma once
// The narrow phase of one broadphase pair: Bullet's own, except for pairs it would leave as
// they are. A runner (a body whose only shape is a sphere) near a box it is well apart from
// gets no contact point from Bullet's general convex test, which costs as much as the rest
// of its step; such a pair is passed over when its contact list is already empty.
struct btBroadphasePair;
class btCollisionDispatcher;
struct btDispatcherInfo;

namespace wisp {

void ProcessNearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace wisp
