/*
 * Checks how class records, each joining an id, a type and a construction function, are looked up
 * in both directions. class_id_of goes from a live object to its id, and read_one goes from an id
 * in a small text stream to a new object. The records clash on purpose, and the order of their
 * definitions decides which one a lookup finds.
 */
#include "core/serialization/serializable_class.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/serialization/open_stream.hpp"
#include "graph_test_classes.hpp"
#include "stream_test_helpers.hpp"
#include "util/exception.hpp"

namespace corvane::serialization_test {
namespace {

class dup_first : public serializable {
  using serializable::serializable;
};
class dup_second : public serializable {
  using serializable::serializable;
};
class same_type : public serializable {
  using serializable::serializable;
};
// Has no record of its own: its typeid differs from that of dup_first, and the base's record does
// not stand in for it.
class derived_from_registered : public dup_first {};

// Constructed in this order, so the first of each pair is the older record.
const serializable_class dup_first_class("dup_id", typeid(dup_first), &construct_from_stream<dup_first>);
const serializable_class dup_second_class("dup_id", typeid(dup_second), &construct_from_stream<dup_second>);
const serializable_class same_first_class("same_first", typeid(same_type), &construct_from_stream<same_type>);
const serializable_class same_second_class("same_second", typeid(same_type), &construct_from_stream<same_type>);

// The object read from a stream holding one empty object of `class_id`.
gc_handle read_one(const char* class_id) {
  auto encoder = serialization_detail::make_encoder(serialization_detail::text_format, "registry");
  encoder->begin_object(0, class_id);
  encoder->end_object();
  encoder->end();
  object_reader reader(encoder->str(), "registry", "");
  gc_handle object = reader.read_object();
  reader.finish();
  return object;
}

template <typename T>
std::string class_id_of() {
  gc_handle object = make_managed<T>();
  return get_class_id(object.get_as<serializable>()).str();
}

using serializable_class_test = services_test;

TEST_F(serializable_class_test, the_first_constructed_record_wins_a_duplicate_key) {
  EXPECT_EQ(class_id_of<dup_first>(), "dup_id");
  // The type still has an id, but that id leads back to dup_first when read, so a dup_second
  // object would not survive a round trip as its own type.
  EXPECT_EQ(class_id_of<dup_second>(), "dup_id");
  EXPECT_TRUE(read_one("dup_id").get_as<dup_first>());
  // With two ids for one type the older one is written, while the newer still resolves when read.
  EXPECT_EQ(class_id_of<same_type>(), "same_first");
  EXPECT_TRUE(read_one("same_second").get_as<same_type>());
}

TEST_F(serializable_class_test, only_the_exact_registered_type_has_a_class_id) {
  EXPECT_THROW(class_id_of<derived_from_registered>(), serialization_error);
}

TEST_F(serializable_class_test, class_ids_are_case_sensitive) {
  EXPECT_EQ(parse_failure([] { read_one("DUP_ID"); }).message, "invalid class id");
  EXPECT_TRUE(log.contains(log_error, "Invalid class id: 'DUP_ID'"));
}

TEST_F(serializable_class_test, a_stopped_registry_knows_no_class) {
  // The records themselves outlive this call, so the lookups below fail because the service has
  // stopped.
  serializer_service::shutdown();
  EXPECT_THROW(class_id_of<dup_first>(), serialization_error);
  EXPECT_EQ(parse_failure([] { read_one("dup_id"); }).message, "invalid class id");
}

}  // namespace
}  // namespace corvane::serialization_test
