#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

#include "core/SequenceList.h"

// Building and reading workspaces in tests of the readers and of the list itself.
namespace duvanet::testing {

/// The data of every entry, in list order.
inline QStringList datas(const tSequenceList& list) {
  QStringList result;
  for (int i = 0; i < list.Count(); ++i) {
    tSequence sequence;
    list.GetSequence(i, sequence);
    result.append(sequence.Data);
  }
  return result;
}

/// Appends an entry of that name and data; the test fails when it cannot be stored.
inline void addNamed(tSequenceList& list, const QString& name, const QString& data = QString()) {
  const int index = list.AddSequence();
  tSequence sequence;
  sequence.Name = name;
  sequence.Data = data;
  QVERIFY(list.SetSequence(index, sequence));
}

}  // namespace duvanet::testing
