#pragma once

namespace services {

class Connection;

// Brings the schema up to date: the numbered steps not applied yet, in order, each in its own
// transaction with its number recorded. Steps are only ever appended, never changed or reordered.
// Several copies starting at once take turns (an advisory lock).
void Migrate(Connection& db);

}  // namespace services
