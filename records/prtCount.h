#pragma once
// The record of a rack position at the particle-count stations ("PC",
// "PARTICLE COUNT").
#include "records/sampleRecord.h"

class PrtCount : public SampleRecord {
public:
};
