#pragma once
// A sidecar as another program writes it: a namespace of its own, camera-raw
// settings and an ordered edit history, around the given attributes.
#include <QByteArray>

namespace kmo::test {

// The foreign namespace's URI (prefix "other") and its one property "Keep".
inline const char* const foreign_xmp_namespace_uri = "http://example.com/other/1.0/";

inline QByteArray foreignSidecar(const char* attributes = "") {
  return QByteArray(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:tiff="http://ns.adobe.com/tiff/1.0/"
    xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/"
    xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
    xmlns:corvid="http://ns.corvid-llc.com/kelmora/1.0/"
    xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/"
    xmlns:stEvt="http://ns.adobe.com/xap/1.0/sType/ResourceEvent#"
    xmlns:other="http://example.com/other/1.0/"
    xmp:MetadataDate="2020-01-02T03:04:05+01:00"
    other:Keep="kept value"
    )") +
         attributes + R"(>
   <xmpMM:History>
    <rdf:Seq>
     <rdf:li stEvt:action="saved" stEvt:when="2020-01-02T03:04:05+01:00"/>
     <rdf:li stEvt:action="derived"/>
    </rdf:Seq>
   </xmpMM:History>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
)";
}

// The same sidecar grown to exactly `size` bytes by a long property of the
// other program ("other:Note"), so that a rewrite is at least as long.
inline QByteArray foreignSidecarOfSize(int size) {
  const QByteArray bare = foreignSidecar("other:Note=\"\"");
  QByteArray note = "other:Note=\"" + QByteArray(qMax(0, size - bare.size()), 'n') + "\"";
  return foreignSidecar(note.constData());
}

}  // namespace kmo::test
