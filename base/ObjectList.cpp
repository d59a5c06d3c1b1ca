/*
 * Links nodes at the tail and unlinks them from any place without freeing them; Done walks back
 * from Tail and hands each node its own Allocated flag as the dispose argument.
 */
#include "ObjectList.hpp"

void ObjectList::Done(bool dispose) noexcept {
  ListNode* node = Tail;
  while (node != nullptr) {
    // Read before Done, which may free the node.
    ListNode* before = node->Prev;
    node->Done(node->Allocated);
    node = before;
  }
  Head = Tail = nullptr;
  Count = 0;
  BaseObject::Done(dispose);
}

void ObjectList::Append(ListNode* node) noexcept {
  if (node == nullptr) return;
  node->Prev = Tail;
  node->Next = nullptr;
  if (Head == nullptr)
    Head = node;
  else
    Tail->Next = node;
  Tail = node;
  ++Count;
}

// The node must be in this list: membership is not checked, and Count drops regardless.
void ObjectList::Remove(ListNode* node) noexcept {
  if (node == nullptr) return;
  if (node->Prev != nullptr) node->Prev->Next = node->Next;
  if (node->Next != nullptr) node->Next->Prev = node->Prev;
  if (Head == node) Head = node->Next;
  if (Tail == node) Tail = node->Prev;
  node->Next = node->Prev = nullptr;
  if (Count > 0) --Count;
}
