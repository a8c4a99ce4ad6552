#pragma once

namespace CloudJoinBenchmarks {

// Registers "CloudJoin/App/<todayCount>": a new installation (the app's store with its
// default settings, in a temporary ZORIM_HOME) loads with a peer's change log of the
// benchmark's to-dos and editRounds edits of each today to-do (PeerChangeLog) in its cloud
// folder, timed until it has imported all of it, while another thread reads one to-do at a
// time through a context of its own. Counters: the longest of those reads, how many there
// were, the peak of the resident memory over what it was before, and the store's size after.
// Beside it "CloudJoin/Raw/<todayCount>", the same work by hand: the log parsed (its checksums
// checked), its changes laid over each other, and the resulting rows inserted by raw SQLite
// into a new file (RawSqliteWorkload); and "CloudJoin/RawInsert/<todayCount>", the floor: that
// insert alone. And "CloudLogAnew/App/<todayCount>": the store of such a join (made once,
// untimed) copied into another installation's home, timed from its load to the end of its
// first exchange, in which it takes an identity of its own and writes all it holds into a
// log of its own, while another thread reads as in the join (the longest read, their count).
// Each one iteration, in real time, in milliseconds.
void registerAll(int todayCount, int editRounds);

} // namespace CloudJoinBenchmarks
