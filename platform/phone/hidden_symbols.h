// Forced into every phone compile. An image exports nothing (the loader enters it at main by
// address), so every symbol, declared or defined, is hidden: code then reaches globals relative
// to itself instead of through GOT entries that each also cost a relocation.
#pragma GCC visibility push(hidden)
