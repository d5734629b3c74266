/*
 * Keeps two parallel vectors, one of keys and one of values, and finds an entry by scanning the
 * keys from the front, so keyed access slows as the list grows. Keyed calls rest on IndexOf; those
 * that need a present key go through Find, which turns a miss into an exception. Inserting and
 * removing act on both vectors at the same position, which keeps them equal in length. The vectors
 * sit behind shared pointers so a caller's lists can be adopted, while copying fills new ones
 * through AddRange.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A map that keeps its entries in insertion order, addressed by key and by position: entry i
// is (keys[i], values[i]). Misuse throws: std::out_of_range for a missing key or a position
// not below Count, std::invalid_argument for a duplicate Insert.
template <class K, class V>
class KeyValueList {
public:
    using Pair = std::pair<K, V>;

    KeyValueList() : keyList(std::make_shared<std::vector<K>>()), valList(std::make_shared<std::vector<V>>()) {}
    // Adopts the two lists themselves: changes through either side are seen by the other.
    KeyValueList(std::shared_ptr<std::vector<K>> keys, std::shared_ptr<std::vector<V>> values)
        : keyList(std::move(keys)), valList(std::move(values)) {
        // The parameters were moved from and are empty by now, so the checks test the members.
        if (!keyList || !valList) throw std::invalid_argument("KeyValueList needs two lists.");
        if (keyList->size() != valList->size()) throw std::invalid_argument("The key and value lists differ in length.");
    }
    // An independent copy.
    KeyValueList(const KeyValueList& other) : KeyValueList() { AddRange(other); }
    KeyValueList& operator=(const KeyValueList& other) {
        if (this != &other) {
            // The full copy is made before either pointer changes, so an exception while copying
            // leaves this list as it was. Afterwards this list no longer shares any vectors it had
            // adopted; their other holders keep the old contents.
            KeyValueList copy(other);
            keyList = std::move(copy.keyList);
            valList = std::move(copy.valList);
        }
        return *this;
    }

    const V& operator[](const K& key) const { return (*valList)[Find(key)]; }
    // Replaces the value of a present key, else appends the entry.
    void Set(const K& key, V value) {
        // A replaced value keeps its position; a new key goes to the end.
        const int i = IndexOf(key);
        if (i >= 0) {
            (*valList)[static_cast<size_t>(i)] = std::move(value);
            return;
        }
        keyList->push_back(key);
        valList->push_back(std::move(value));
    }
    bool TryGetValue(const K& key, V& value) const {
        const int i = IndexOf(key);
        // A miss overwrites the caller's variable with a default value, so V must be default
        // constructible.
        value = i >= 0 ? (*valList)[static_cast<size_t>(i)] : V{};
        return i >= 0;
    }
    bool ContainsKey(const K& key) const { return IndexOf(key) >= 0; }
    bool Contains(const V& value) const { return std::find(valList->begin(), valList->end(), value) != valList->end(); }
    // Returns the first match or -1, comparing with ==, so K needs no hash or ordering.
    int IndexOf(const K& key) const {
        auto it = std::find(keyList->begin(), keyList->end(), key);
        return it == keyList->end() ? -1 : static_cast<int>(it - keyList->begin());
    }
    void Insert(int index, const K& key, V value) {
        if (ContainsKey(key)) throw std::invalid_argument("Cannot insert duplicate key.");
        // An index equal to Count is allowed and appends. With keys a, c, inserting b at 1 gives
        // a, b, c.
        if (index < 0 || index > Count()) throw std::out_of_range("Index was out of range.");
        keyList->insert(keyList->begin() + index, key);
        valList->insert(valList->begin() + index, std::move(value));
    }
    void Insert(int index, const Pair& pair) { Insert(index, pair.first, pair.second); }
    // Find throws for a missing key before anything is erased.
    void Remove(const K& key) { RemoveAt(static_cast<int>(Find(key))); }
    void RemoveAt(int index) {
        // Checked before the first erase, so a bad index leaves both vectors untouched.
        CheckIndex(index);
        keyList->erase(keyList->begin() + index);
        valList->erase(valList->begin() + index);
    }
    const V& GetAt(int index) const {
        CheckIndex(index);
        return (*valList)[static_cast<size_t>(index)];
    }
    void SetAt(int index, V value) {
        CheckIndex(index);
        (*valList)[static_cast<size_t>(index)] = std::move(value);
    }
    // Empties the vectors in place, so a holder of adopted lists sees them emptied too.
    void Clear() {
        keyList->clear();
        valList->clear();
    }
    int Count() const { return static_cast<int>(valList->size()); }
    // Copies the values into `array` from `index`; std::out_of_range when they do not fit.
    void CopyTo(std::vector<V>& array, int index) const {
        // The negative test comes first because the cast would turn a negative index into a huge
        // one. Three values from index 2 need an array of at least 5.
        if (index < 0 || static_cast<size_t>(index) + valList->size() > array.size())
            throw std::out_of_range("The array is too small for the values.");
        std::copy(valList->begin(), valList->end(), array.begin() + index);
    }
    // Sets other[key] = value for every entry, in order; `index` is not used.
    void CopyTo(KeyValueList& other, int index) const {
        (void)index;
        // Going through Set means keys already in the target keep their place and take the new
        // value.
        for (size_t i = 0; i < keyList->size(); ++i) other.Set((*keyList)[i], (*valList)[i]);
    }
    void AddRange(const KeyValueList& other) { other.CopyTo(*this, 0); }

    // Walks the entries in key order; each value is looked up by its key.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Pair;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Pair;

        // Holds a plain pointer and a position, so the list must outlive the iterator, and
        // inserting or removing entries shifts what the position refers to.
        const_iterator(const KeyValueList* list, size_t at) : list_(list), at_(at) {}
        Pair operator*() const {
            const K& key = (*list_->keyList)[at_];
            // The pair is a copy, so changing it does not reach the list. The lookup scans again
            // from the front, which makes a full walk quadratic in the length.
            return {key, (*list_)[key]};
        }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        // Compares both the list pointer and the position, so iterators of different lists are
        // never equal.
        bool operator==(const const_iterator&) const = default;

    private:
        const KeyValueList* list_;
        size_t at_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    // The end position is fixed when this is called; entries appended later lie beyond it.
    const_iterator end() const { return const_iterator(this, keyList->size()); }

    // "[k:v, k:v]"
    std::string ToString() const {
        std::ostringstream out;
        out << '[';
        for (size_t i = 0; i < keyList->size(); ++i) {
            if (i > 0) out << ", ";
            out << (*keyList)[i] << ':' << (*valList)[i];
        }
        out << ']';
        return out.str();
    }
    bool IsFixedSize() const { return false; }
    bool IsReadOnly() const { return false; }

private:
    // Turns the -1 of IndexOf into an exception, so callers can use the result as an index
    // unchecked.
    size_t Find(const K& key) const {
        const int i = IndexOf(key);
        if (i < 0) throw std::out_of_range("The given key was not present in the list.");
        return static_cast<size_t>(i);
    }
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) throw std::out_of_range("Index was out of range.");
    }

    std::shared_ptr<std::vector<K>> keyList;
    std::shared_ptr<std::vector<V>> valList;
};
