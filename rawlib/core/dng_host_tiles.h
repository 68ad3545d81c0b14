#pragma once
// Corvid's own DNG host (rawlib/core/dng_host_tiles.cpp): directories read
// through the host stream; uncompressed, Deflate, lossless-JPEG, lossy-JPEG,
// JPEG XL and floating-point tiles; stage images with opcode lists.
#include "rawlib/core/dng_host.h"

namespace corvid_dng {

class corvid_host : public dng_host {
 public:
  std::unique_ptr<dng_negative> Make_dng_negative() override;
  void ParseInfo(dng_info& info, dng_stream& stream) override;
  void PostParseInfo(dng_info& info) override;
  void ApplyOpcodeList(int list, dng_negative& negative, dng_image& image) override;
  void ReadImage(const dng_ifd& ifd, dng_stream& stream, dng_image& image) override;
  void GprReadImage(const dng_ifd& ifd, dng_stream& stream, dng_image& image) override;
};

class corvid_negative : public dng_negative {
 public:
  explicit corvid_negative(corvid_host& host) : host_(host) {}
  void Parse(dng_stream&, dng_info&) override {}
  void PostParse(dng_stream&, dng_info&) override {}
  void ReadStage1Image(dng_stream& stream, dng_info& info) override;
  void BuildStage2Image() override;
  void BuildStage3Image(int) override;
  dng_image* Stage1Image() override { return &stage1_; }
  dng_image* Stage2Image() override { return &stage2_; }
  dng_image* Stage3Image() override { return &stage3_; }
  const dng_ifd& ifd() const { return ifd_; }

 private:
  corvid_host& host_;
  dng_ifd ifd_;
  dng_image stage1_, stage2_, stage3_;
};

}  // namespace corvid_dng
