// A doubly linked list of owned nodes. The list destroys its nodes, last to
// first; a node that was allocated is released, a node placed by its owner
// (static or embedded) is only cleaned up.
#pragma once

#include <cstdint>

#include "BaseObject.hpp"

class ListNode : public BaseObject {
 public:
  ListNode() noexcept = default;
  bool Init() noexcept {
    Next = Prev = nullptr;
    ConstructionStatus = 0;
    return true;
  }
  ListNode* Next = nullptr;
  ListNode* Prev = nullptr;
  // Set by the creator of an allocated node, so the list releases it.
  bool Allocated = false;
};

class ObjectList : public BaseObject {
 public:
  ObjectList() noexcept = default;
  bool Init() noexcept {
    Head = Tail = nullptr;
    Count = 0;
    ConstructionStatus = 0;
    return true;
  }
  // Destroys every node from Tail to Head, then empties the list.
  void Done(bool dispose = false) noexcept override;
  virtual ListNode* Next(ListNode* node) const noexcept { return node->Next; }
  virtual ListNode* Prev(ListNode* node) const noexcept { return node->Prev; }

  // Adds `node` at the end; null is ignored.
  void Append(ListNode* node) noexcept;
  // Takes `node` out of the list without destroying it.
  void Remove(ListNode* node) noexcept;
  ListNode* First() const noexcept { return Head; }
  ListNode* Last() const noexcept { return Tail; }

  ListNode* Head = nullptr;
  ListNode* Tail = nullptr;
  std::uint16_t Count = 0;
};

// Allocates and builds a node of type T for a list: like New<T>, and marks
// the node as allocated so that the list releases it.
template <class T, class... Args>
T* NewNode(Args&&... args) noexcept {
  T* p = New<T>(static_cast<Args&&>(args)...);
  if (p != nullptr) p->Allocated = true;
  return p;
}
