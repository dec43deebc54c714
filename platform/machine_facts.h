#pragma once

#include <QString>
#include <cstdint>

// What the about box tells about the machine, in this platform's nearest terms.
struct MachineFacts {
  // Floating-point arithmetic done by the processor (not emulated in software).
  bool coprocessor = true;
  // The memory programs can still have, in bytes (the kernel's estimate of available memory).
  std::uint64_t freeMemory = 0;
  // The file system holding the current folder: its mount point and its free share for us.
  QString volume;
  int volumeFreePercent = 0;
  // The free shares of two limited resources of this process: open files against their limit,
  // and memory mappings against theirs.
  int filesFreePercent = 0;
  int mappingsFreePercent = 0;
};

MachineFacts readMachineFacts();
