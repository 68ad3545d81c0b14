#include "tests/app/program_run/random_run_disk.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kmo::test::random_run {

namespace {

constexpr unsigned kRatingMask = 0x2;  // XMPF_RATING

QByteArray contentHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("unreadable");
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(&file);
  return hash.result().toHex();
}

bool sameFile(const tree_t& a, const tree_t& b, const QString& path) {
  const auto x = a.constFind(path), y = b.constFind(path);
  if ((x == a.constEnd()) != (y == b.constEnd())) return false;
  return x == a.constEnd() || (x->size == y->size && x->hash == y->hash);
}

QString shortName(const QString& path) {
  return QFileInfo(path).fileName();
}

// What a state is, for a report.
QString described(const tree_t& tree, const QString& path) {
  const auto it = tree.constFind(path);
  if (it == tree.constEnd()) return QStringLiteral("absent");
  return QStringLiteral("%1 bytes, %2").arg(it->size).arg(QString::fromLatin1(it->hash.left(10)));
}

bool isFileMove(int type) {
  return type == KMO_UNDO_MOVE || type == KMO_UNDO_REJECT || type == KMO_UNDO_RENAME;
}

// Every path a record names.
QStringList recordPaths(const ProgramRun::undo_top_t& record) {
  QStringList paths;
  for (const auto& item : record.items) {
    paths << item.path;
    for (const auto& pair : item.pairs) paths << pair.first << pair.second;
  }
  return paths;
}

// Whether an XMP of `image` on disk after the step holds `rating` (or,
// with `orNone`, no rating at all); `seen` tells what each one holds.
bool holdsRating(const QString& image, const step_facts_t& facts, int rating, bool orNone, QString* seen) {
  QStringList held;
  bool holds = false;
  for (const QString& h : xmpHolders(image)) {
    if (!facts.after.contains(h)) continue;
    const int found = ratingIn(facts.through + h);
    held << QStringLiteral("%1: %2").arg(shortName(h)).arg(found);
    holds = holds || found == rating || (orNone && found == -99);
  }
  *seen = held.isEmpty() ? QStringLiteral("nothing (no sidecar)") : held.join(QStringLiteral(", "));
  return holds;
}

}  // namespace

tree_t TreeReader::read(const QString& folder, const QString& through) {
  tree_t tree;
  // A file written within the last moments may be written again within the
  // same tick of the file system's clock, keeping its size and time: it is
  // hashed at every read until its time lies further back.
  const qint64 settledNs = (QDateTime::currentMSecsSinceEpoch() - 2000) * 1000000;
  const QString base = through + folder;
  QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString seen = it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink()) continue;
    file_state_t state;
    state.size = info.size();
    state.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    const QString path = folder + seen.mid(base.size());
    const auto known = known_.constFind(seen);
    const bool settled = state.modifiedNs < settledNs;
    if (settled && known != known_.constEnd() && known->size == state.size && known->modifiedNs == state.modifiedNs) {
      state.hash = known->hash;
    } else {
      state.hash = contentHash(seen);
      if (settled) known_.insert(seen, state);
    }
    tree.insert(path, state);
  }
  return tree;
}

void TreeReader::add(tree_t& tree, const QString& path, const QString& through) {
  const QFileInfo info(through + path);
  if (!info.isFile() || info.isSymLink()) return;
  tree.insert(path, {info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000, contentHash(through + path)});
}

QStringList xmpHolders(const QString& image) {
  const QFileInfo info(image);
  const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
  QStringList holders{stem + QStringLiteral(".xmp"), stem + QStringLiteral(".XMP"),
                      image + QStringLiteral(".xmp"), image + QStringLiteral(".XMP")};
  const QString suffix = info.suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) holders << image;
  return holders;
}

int ratingIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -99;
  const QString text = QString::fromLatin1(file.readAll());
  static const QRegularExpression attribute(QStringLiteral("\\bxmp:Rating\\s*=\\s*[\"'](-?\\d+)[\"']"));
  static const QRegularExpression element(QStringLiteral("<xmp:Rating>\\s*(-?\\d+)\\s*</xmp:Rating>"));
  QRegularExpressionMatch m = attribute.match(text);
  if (!m.hasMatch()) m = element.match(text);
  return m.hasMatch() ? m.captured(1).toInt() : -99;
}

void DiskChecker::taint(const QStringList& paths) {
  for (shadow_t& s : shadow_)
    for (const QString& path : recordPaths(s.record))
      if (paths.contains(path)) s.known = false;
}

QStringList DiskChecker::checkRecord(const shadow_t& pushed, const step_facts_t& facts,
                                     QSet<QString>& explained) {
  QStringList faults;
  const ProgramRun::undo_top_t& r = pushed.record;
  if (r.type != KMO_UNDO_COPY && !isFileMove(r.type)) return faults;
  ++recordsChecked_;
  for (const auto& item : r.items)
    for (const auto& [from, to] : item.pairs) {
      // A file the step's XMP writes changed too may have gone as it was
      // before or after them.
      const bool written = explained.contains(from);
      explained << from << to;
      const auto source = facts.before.constFind(from);
      const auto made = facts.after.constFind(to);
      if (written) {
        if (made == facts.after.constEnd())
          faults << QStringLiteral("%1 should have gone to %2, which is absent").arg(from, to);
        continue;
      }
      if (source == facts.before.constEnd()) {
        faults << QStringLiteral("the record of type %1 names %2, which was not there before")
                      .arg(r.type)
                      .arg(from);
        continue;
      }
      if (made == facts.after.constEnd() || made->hash != source->hash)
        faults << QStringLiteral("%1 should hold what %2 held (%3) but is %4")
                      .arg(to, from, described(facts.before, from), described(facts.after, to));
      if (isFileMove(r.type) && from != to && facts.after.contains(from) &&
          from.compare(to, Qt::CaseInsensitive) != 0)
        faults << QStringLiteral("%1 was moved to %2 but is still there").arg(from, to);
      if (r.type == KMO_UNDO_COPY && !sameFile(facts.before, facts.after, from))
        faults << QStringLiteral("%1 was copied to %2 but changed itself").arg(from, to);
    }
  return faults;
}

QStringList DiskChecker::checkUndo(const shadow_t& undone, const step_facts_t& facts,
                                   QSet<QString>& explained) {
  QStringList faults;
  const ProgramRun::undo_top_t& r = undone.record;
  if (r.type == KMO_UNDO_RATING) {
    // Each file's XMP holds the rating it had before the operation.
    ++undosChecked_;
    for (const auto& item : r.items) {
      // A rating that was never read comes back as none.
      const int expected = item.rating <= -2 ? 0 : item.rating;
      QString seen;
      if (!holdsRating(item.path, facts, expected, expected == 0, &seen) && undone.known)
        faults << QStringLiteral("the undo of a rating should give %1 back the rating %2, but its XMP holds %3")
                      .arg(item.path)
                      .arg(item.rating)
                      .arg(seen);
    }
    return faults;
  }
  if (r.type != KMO_UNDO_COPY && !isFileMove(r.type)) return faults;
  ++undosChecked_;
  for (const auto& item : r.items)
    for (const auto& [from, to] : item.pairs) {
      explained << from << to;
      if (!undone.known) continue;
      // The undo brings back both ends as they were before the operation.
      // A file an XMP write changed since (the source's sidecar rated after
      // a copy, a copy's sidecar rated and so kept) holds that write: the
      // undo of a copy leaves it as it was just before; after a move it may
      // have gone back with the write or stayed, and is not held.
      for (const QString& path : {from, to}) {
        if (undone.rewritten.contains(path)) {
          if (r.type == KMO_UNDO_COPY && !sameFile(facts.before, facts.after, path))
            faults << QStringLiteral("the undo of type %1 changed %2 (%3 to %4), which an XMP write changed after the operation")
                          .arg(r.type)
                          .arg(path, described(facts.before, path), described(facts.after, path));
          continue;
        }
        if (!sameFile(undone.before, facts.after, path))
          faults << QStringLiteral("the undo of type %1 left %2 %3; before the operation it was %4")
                        .arg(r.type)
                        .arg(path, described(facts.after, path), described(undone.before, path));
      }
    }
  return faults;
}

void DiskChecker::noteRewrites(const step_facts_t& facts) {
  QSet<QString> holders;
  for (const ProgramRun::xmp_write_t& w : facts.writes) {
    if (!w.written) continue;
    for (const QString& h : xmpHolders(w.file)) holders << h;
    if (!w.paired.isEmpty()) {
      for (const QString& h : xmpHolders(w.paired)) holders << h;
      holders << w.paired;
    }
  }
  if (holders.isEmpty()) return;
  for (shadow_t& s : shadow_)
    for (const QString& path : recordPaths(s.record))
      if (holders.contains(path)) s.rewritten << path;
}

QStringList DiskChecker::checkWrites(const step_facts_t& facts, QSet<QString>& explained) {
  QStringList faults;
  for (const ProgramRun::xmp_write_t& w : facts.writes) {
    QStringList holders = xmpHolders(w.file);
    if (!w.paired.isEmpty()) holders << xmpHolders(w.paired) << w.paired;
    for (const QString& h : holders) explained << h;
    if (!w.written || !(w.mask & kRatingMask)) continue;
    ++ratingsChecked_;
    QString seen;
    if (!holdsRating(w.file, facts, w.rating, w.rating < -1, &seen))
      faults << QStringLiteral("the program wrote the rating %1 for %2, but its XMP holds %3")
                    .arg(w.rating)
                    .arg(w.file, seen);
  }
  return faults;
}

QStringList DiskChecker::check(const step_facts_t& facts) {
  QStringList faults;
  QSet<QString> explained;
  for (const QString& path : facts.outside) explained << path;
  // The XMP writes first: a record's files may be among what they changed.
  faults << checkWrites(facts, explained);
  const ProgramRun::undo_top_t& u0 = facts.undoBefore;
  const ProgramRun::undo_top_t& u1 = facts.undoAfter;
  QList<ProgramRun::undo_top_t> valueRecords;
  // The checker's stack has one entry a record of the program's.
  while (shadow_.size() > u0.count) shadow_.removeFirst();
  while (shadow_.size() < u0.count) shadow_.prepend({ProgramRun::undo_top_t(), tree_t(), false, {}});
  // The records already on the stack, this step's undo included.
  noteRewrites(facts);
  if (u1.clears > u0.clears || u1.pops + u1.pushes > u0.pops + u0.pushes + 1) {
    // Emptied, or more than one change in one step: nothing is known.
    shadow_.clear();
  } else if (u1.pushes == u0.pushes + 1) {
    shadow_t s{u1, tree_t(), true, {}};
    for (const QString& path : recordPaths(u1))
      if (facts.before.contains(path)) s.before.insert(path, facts.before.value(path));
    faults << checkRecord(s, facts, explained);
    // A full stack dropped its oldest record.
    if (u1.count == u0.count && !shadow_.isEmpty()) shadow_.removeFirst();
    shadow_.append(s);
    valueRecords << s.record;
  } else if (u1.pops == u0.pops + 1 && !shadow_.isEmpty()) {
    const shadow_t undone = shadow_.takeLast();
    faults << checkUndo(undone, facts, explained);
  }

  // A rating or label record names the files the XMP writes wrote since
  // the last record: a batch with a progress dialog may be seen settled
  // (its dialog open) between its writes and its record.
  for (const auto& w : facts.writes)
    if (w.written) writtenSinceRecord_ << w.file;
  const QSet<QString> written = writtenSinceRecord_;
  if (u1.pushes != u0.pushes || u1.pops != u0.pops) writtenSinceRecord_.clear();
  for (const ProgramRun::undo_top_t& record : valueRecords) {
    if (record.type != KMO_UNDO_RATING && record.type != KMO_UNDO_LABEL) continue;
    for (const auto& item : record.items)
      if (!written.contains(item.path))
        faults << QStringLiteral("the undo record of a rating or label names %1, but the XMP went to %2")
                      .arg(item.path, QStringList(written.values()).join(", "));
  }

  // What changed on disk and is explained by nothing the program reported.
  QSet<QString> paths;
  for (auto it = facts.before.cbegin(); it != facts.before.cend(); ++it) paths << it.key();
  for (auto it = facts.after.cbegin(); it != facts.after.cend(); ++it) paths << it.key();
  QStringList removed, added, changed;
  for (const QString& path : paths) {
    if (explained.contains(path) || sameFile(facts.before, facts.after, path)) continue;
    if (!facts.root.isEmpty() && !path.startsWith(facts.root + QLatin1Char('/'))) continue;
    if (std::any_of(facts.outsidePrefixes.cbegin(), facts.outsidePrefixes.cend(),
                    [&](const QString& prefix) { return path.startsWith(prefix); }))
      continue;
    if (!facts.after.contains(path))
      removed << path;
    else if (!facts.before.contains(path))
      added << path;
    else
      changed << path;
  }
  // Selection files are text files the program writes where the user's
  // answer to its save dialog says, with no record.
  for (QStringList* list : {&added, &changed})
    list->erase(std::remove_if(list->begin(), list->end(),
                               [](const QString& p) { return p.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive); }),
                list->end());
  // A file a copy or move replaced is kept aside under a hidden name while
  // the undo may still bring it back, and goes once it no longer can.
  for (QStringList* list : {&added, &removed})
    list->erase(std::remove_if(list->begin(), list->end(),
                               [](const QString& p) {
                                 return QFileInfo(p).fileName().startsWith(QLatin1String(".kmo-replaced."));
                               }),
                list->end());
  // Clearing a reject folder removes its files for good, with no record.
  if (facts.log.filter(QStringLiteral("clearRejected: removing")).size() > 0)
    removed.erase(std::remove_if(removed.begin(), removed.end(),
                                 [](const QString& p) { return p.contains(QLatin1String("/_Rejected/")); }),
                  removed.end());
  // The folder panel removes and renames whole folders, with no record: a
  // folder whose files all went, or went to one new folder unchanged.
  QSet<QString> goneFolders;
  for (const QString& path : removed) {
    QString dir = QFileInfo(path).path();
    // The highest folder that went whole.
    const auto exists = [&](const QString& p) { return QFileInfo::exists(facts.through + p); };
    for (QString up = dir; up.size() > 1 && !exists(up); up = QFileInfo(up).path()) dir = up;
    if (!exists(dir)) goneFolders << dir;
  }
  const auto underGone = [&](const QString& p) {
    for (const QString& d : goneFolders)
      if (p.startsWith(d + QLatin1Char('/'))) return true;
    return false;
  };
  if (!goneFolders.isEmpty()) {
    QMultiMap<QByteArray, QString> goneHashes;
    for (const QString& p : removed)
      if (underGone(p)) goneHashes.insert(facts.before.value(p).hash, p);
    removed.erase(std::remove_if(removed.begin(), removed.end(), underGone), removed.end());
    // A renamed folder: files that came with the same content.
    added.erase(
        std::remove_if(added.begin(), added.end(),
                       [&](const QString& p) { return goneHashes.contains(facts.after.value(p).hash); }),
        added.end());
  }
  for (const QString& p : removed)
    faults << QStringLiteral("%1 went (%2) with no operation reported").arg(p, described(facts.before, p));
  for (const QString& p : added)
    faults << QStringLiteral("%1 appeared (%2) with no operation reported").arg(p, described(facts.after, p));
  for (const QString& p : changed)
    faults << QStringLiteral("%1 changed (%2 to %3) with no operation or XMP write reported")
                  .arg(p, described(facts.before, p), described(facts.after, p));
  return faults;
}

}  // namespace kmo::test::random_run
