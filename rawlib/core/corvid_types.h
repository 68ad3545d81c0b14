#pragma once
// Corvid: the public data block corvid_data_t and its records,
// the decoder information and custom camera records,
// the parsed TIFF directory record and the internal per-file state.
// These names are the interface the application reads; one field per thing.
#include <cstddef>
#include <cstdint>

class Corvid;
class Corvid_abstract_datastream;

typedef unsigned char corvid_uchar;
typedef unsigned short corvid_ushort;

// ---- callbacks ----
typedef void (*corvid_data_callback_t)(void* data, const char* file, const long long offset);
typedef int (*corvid_progress_callback_t)(void* data, int stage, int iteration, int expected);
typedef void (*corvid_exif_parser_callback_t)(void* context, int tag, int type, int len,
                                              unsigned int ord, void* ifp, long long base);
typedef int (*corvid_pre_identify_callback_t)(void* ctx);
typedef void (*corvid_post_identify_callback_t)(void* ctx);
typedef void (*corvid_process_step_callback_t)(void* ctx);

struct corvid_callbacks_t {
  corvid_data_callback_t data_cb;
  void* datacb_data;
  corvid_progress_callback_t progress_cb;
  void* progresscb_data;
  corvid_exif_parser_callback_t exif_cb;
  corvid_exif_parser_callback_t makernotes_cb;
  void* exifparser_data;
  void* makernotesparser_data;
  corvid_pre_identify_callback_t pre_identify_cb;
  corvid_post_identify_callback_t post_identify_cb;
  // Post-processing stages: never called by this build.
  corvid_process_step_callback_t pre_subtractblack_cb, pre_scalecolors_cb, pre_preinterpolate_cb,
      pre_interpolate_cb, interpolate_bayer_cb, interpolate_xtrans_cb, post_interpolate_cb,
      pre_converttorgb_cb, post_converttorgb_cb;
};

// ---- decoder information ----
struct corvid_decoder_info_t {
  const char* decoder_name;
  unsigned decoder_flags;
};

// ---- custom camera row ----
struct corvid_custom_camera_t {
  unsigned fsize;
  unsigned short rw, rh;
  unsigned char lm, tm, rm, bm;
  unsigned short lf;
  unsigned char cf, max, flags;
  char t_make[10], t_model[20];
  unsigned short offset;
};

// ---- sizes ----
struct corvid_raw_inset_crop_t {
  unsigned short left, top, width, height;
};

struct corvid_image_sizes_t {
  unsigned short raw_height, raw_width;
  unsigned short height, width;
  unsigned short top_margin, left_margin;
  unsigned short image_height, image_width;
  unsigned raw_pitch;
  double pixel_aspect;
  int flip;
  int masked_areas[8][4];
  unsigned short raw_aspect;
  corvid_raw_inset_crop_t raw_inset_crops[2];
};

// ---- identity ----
struct corvid_identity_t {
  char make[64];
  char model[64];
  char software[64];
  char normalized_make[64];
  char normalized_model[64];
  unsigned maker_index;
  unsigned raw_count;
  unsigned dng_version;
  unsigned is_foveon;
  int colors;
  unsigned filters;
  char xtrans[6][6];
  char xtrans_absolute[6][6];
  char color_desc[5];
  unsigned xmp_length;
  char* xmp_data;
};

// ---- lens ----
struct corvid_nikonlens_t {
  float effective_max_ap;
  unsigned char lens_id_number, lens_fstops, mcu_version, lens_type;
};

struct corvid_dnglens_t {
  float min_focal, max_focal, max_ap_min_focal, max_ap_max_focal;
};

struct corvid_makernotes_lens_t {
  unsigned long long lens_id;
  char lens[128];
  unsigned short lens_format;
  unsigned short lens_mount;
  unsigned long long cam_id;
  unsigned short camera_format;
  unsigned short camera_mount;
  char body[64];
  short focal_type;
  char lens_features_pre[16], lens_features_suf[16];
  float min_focal, max_focal;
  float max_ap_min_focal, max_ap_max_focal, min_ap_min_focal, min_ap_max_focal;
  float max_ap, min_ap;
  float cur_focal, cur_ap;
  float max_ap_cur_focal, min_ap_cur_focal;
  float min_focus_distance;
  float focus_range_index;
  float lens_fstops;
  unsigned long long teleconverter_id;
  char teleconverter[128];
  unsigned long long adapter_id;
  char adapter[128];
  unsigned long long attachment_id;
  char attachment[128];
  unsigned short focal_units;
  float focal_length_in_35mm_format;
};

struct corvid_lens_info_t {
  float min_focal, max_focal;
  float max_ap_min_focal, max_ap_max_focal;
  float exif_max_ap;
  char lens_make[128];
  char lens[128];
  char lens_serial[128];
  char internal_lens_serial[128];
  unsigned short focal_length_35mm;
  corvid_nikonlens_t nikon;
  corvid_dnglens_t dng;
  corvid_makernotes_lens_t makernotes;
};

// ---- maker notes ----
struct corvid_sensor_area_t {
  short t, l, b, r;  // top, left, bottom, right
};

struct corvid_canon_makernotes_t {
  int color_data_ver;
  int color_data_sub_ver;
  int specular_white_level;
  int normal_white_level;
  int channel_black_level[4];
  int average_black_level;
  unsigned multishot[4];
  short meter_mode;
  short spot_meter_weight;
  short flash_meter_mode;
  short flash_exposure_lock;
  short exposure_mode;
  short ae_setting;
  short image_stabilization;
  short flash_mode;
  short flash_activity;
  short flash_bits;
  short manual_flash_output;
  short flash_output;
  short flash_guide_number;
  short continuous_drive;
  short sensor_width;
  short sensor_height;
  int af_micro_adj_mode;
  float af_micro_adj_value;
  short make_note_version;
  short sraw_type;
  short record_mode;
  short auto_lighting_optimizer;
  short quality;
  // 0: the default absolute crop; 1..4 further sensor areas (CIFF, CR3 CDI1, maker notes).
  corvid_sensor_area_t sensor_areas[5];
  short default_crop_absolute_orientation;
  unsigned model_id;
  unsigned focal_units;
  char firmware[64];
  unsigned short color_space;
  // Words 0 and 1 of the multi-shot record (tag 0x4021) read from the maker
  // notes of a CR3's timed metadata; selectCRXTrack tests them.
  unsigned ctmd_value1;
  unsigned ctmd_value2;
  int wb_index;  // Canon white-balance number; the dispatcher starts each note at 0
  short auto_iso, base_iso;  // shot information, values 1 and 2
  unsigned short rf_lens_id;  // file information at byte 122; 0 while unknown
  int highlight_tone_priority;
  short orientation;  // 0, 6 or 5 from the camera information
  unsigned tag_4026;  // 32-bit value at byte 44 of tag 0x4026
};

struct corvid_nikon_makernotes_t {
  double exposure_bracket_value;
  unsigned short active_d_lighting;
  unsigned short shooting_mode;
  unsigned char image_stabilization[7];
  unsigned char vibration_reduction;
  unsigned char vr_mode;
  char flash_setting[13];
  char flash_type[20];
  unsigned char flash_exposure_compensation[4];
  unsigned char external_flash_exposure_comp[4];
  unsigned char flash_exposure_bracket_value[4];
  unsigned char flash_mode;
  signed char flash_exposure_compensation2;
  signed char flash_exposure_compensation3;
  signed char flash_exposure_compensation4;
  unsigned char flash_source;
  unsigned char flash_firmware[2];
  unsigned char external_flash_flags;
  unsigned char flash_control_commander_mode;
  unsigned char flash_output_and_compensation;
  unsigned char flash_focal_length;
  unsigned char flash_gn_distance;
  unsigned char flash_group_control_mode[4];
  unsigned char flash_group_output_and_compensation[4];
  unsigned char flash_color_filter;
  unsigned short nef_compression;
  int exposure_mode;
  int exposure_program;
  int nme;  // multiple-exposure mode, second 32-bit value of tag 0x00B0
  double me_wb[4];  // multiple-exposure white balance, tag 0x003B
  unsigned char afFineTune;
  unsigned char afFineTuneIndex;
  signed char afFineTuneAdj;
  unsigned lens_data_version;
  unsigned flash_info_version;
  unsigned color_balance_version;
  unsigned char key;
  unsigned short nef_bit_depth[4];
  unsigned short high_speed_crop_format;
  corvid_sensor_area_t sensor_high_speed_crop;
  unsigned short sensor_width;
  unsigned short sensor_height;
  unsigned short active_d_lighting2;
  unsigned short curve_offset_hint;
  int me_shots, me_auto_gain;  // third and fourth 32-bit values of tag 0x00B0
  unsigned shot_info_version;
  unsigned picture_control_version;
  char picture_control_name[20];
  char picture_control_base[20];
  unsigned char* z_block;  // tracked copy of tag 0x0056 of Z bodies (16 bytes)
  unsigned z_block_length;
  unsigned short z_block_version, z_block_word;
  unsigned char z_block_byte;
  unsigned short shot_orientation;  // 0, 8, 6 or 3
  double level_angles[3];           // roll, pitch, yaw in degrees
};

struct corvid_hasselblad_makernotes_t {
  int base_iso;
  double gain;
  char sensor[8];
  char sensor_unit[64];  // SU
  char host_body[64];    // HB
  int sensor_code;
  int sensor_sub_code;
  int coating_code;
  int uncropped;
  char capture_sequence_initiator[32];
  char sensor_unit_connector[64];
  int format;           // 3FR, FFF, Imacon, Scan
  int n_ifd_cm[2];
  int raw_dims[2];
  int sony_marker;      // Hasselblad file with Sony-made maker notes
  char format_code[8];
  char format_code2[8];
  int sensor_unit_value;
  char makernote_model[64];  // model text of maker-note tag 0x0015 (0x15 in DNG private data)
  double tag42_values[12];
  int tag49_values[2];
  int tag69_value;
  double tag70_value;
};

struct corvid_fuji_makernotes_t {
  // Maker-note entries: 16-bit settings hold 0xFFFF and 32-bit ones all
  // ones until a note sets them.
  unsigned short white_balance;       // 0x1002
  unsigned short macro;               // 0x1020
  unsigned short focus_mode;          // 0x1021
  unsigned short af_mode;             // 0x1022
  unsigned short focus_pixel[2];      // 0x1023
  unsigned short priority_settings;   // 0x102B
  unsigned focus_settings;            // 0x102D
  unsigned afc_settings;              // 0x102E
  unsigned short exr_mode;            // 0x1034
  unsigned short crop_mode;           // 0x104D
  unsigned short shutter_type;        // 0x1050
  unsigned auto_bracketing;           // 0x1100
  unsigned sequence_number;           // 0x1101
  unsigned short drive_mode;          // 0x1103, low byte
  unsigned pixel_shift_shots;         // 0x1105
  float pixel_shift_offset[2];        // 0x1106
  unsigned short focus_warning;       // 0x1301
  unsigned short dynamic_range;       // 0x1400
  unsigned short film_mode;           // 0x1401
  unsigned short tag_0x1402;          // dynamic-range setting
  unsigned short tag_0x1403;          // development dynamic range
  unsigned short tag_0x140b;          // automatic dynamic range
  unsigned short image_stabilization[3];  // 0x1422
  unsigned rating;                    // 0x1431
  unsigned image_count;               // 0x1438
  unsigned short drange_priority;     // 0x1443
  unsigned short drange_priority_auto;   // 0x1444
  unsigned short drange_priority_fixed;  // 0x1445
  char model[33];                     // 0x1447
  char model_2[33];                   // 0x1448
  float expo_mid_point_shift;
  // RAF header (or the RAF block of a DNG): identification text, its
  // sensor part and the firmware text.
  char serial_signature[13];
  char sensor_id[5];
  char raf_version[5];
  // RAF directory.
  float relative_exposure;            // 0x9200; -999.0 after reset
  float exposure_shift;               // 0x9650; -999.0 after reset
  unsigned short black_count;         // 0x4000: 4 or 8 levels read
  unsigned short black_levels[8];
  int raf_data_generation;            // layout block: 0 none, 1 to 4, or 4096
  unsigned short raf_data_version;
  unsigned raf_data[32];              // the layout words
  int is_tsnerdts;
  unsigned raf_data_format;  // RAF data-format value
  unsigned image_width, image_height;
  long long raf_offset;      // RAF data position
  unsigned raf_length;       // and length (16-bit words)
};

struct corvid_olympus_makernotes_t {
  char camera_type2[6];
  unsigned short valid_bits;
  int sensor_calibration[2];
  int image_processing_0805[2];  // tag 0x0805 of the image-processing directory
  unsigned short drive_mode[5];
  unsigned short color_space;
  unsigned short focus_mode[6];
  unsigned short auto_focus;
  unsigned short af_point;
  int af_areas[64];
  double af_point_selected[5];
  unsigned short af_result;
  unsigned char af_fine_tune;
  short af_fine_tune_adj[3];
  int special_mode[3];  // a value above 254 is -1
  unsigned short zoom_step_count;
  unsigned short focus_step_count;
  unsigned short focus_step_infinity;
  unsigned short focus_step_near;
  double focus_distance;
  unsigned short aspect_frame[4];
  unsigned stacked_image[2];
  unsigned char stacked_flag;  // 1 when the first stacked-image value is 3
  unsigned stacked_count;
  unsigned char isLiveND;
  unsigned LiveNDfactor;
  unsigned short panorama_mode;
  unsigned short panorama_frame_num;
  unsigned short cfa_pattern;  // EXIF CFA pattern
  float wb_ct[64][5];          // colour-temperature table: temperature, four coefficients
  // The 14-bit decoder's parameters, image-processing tags 0x0640..0x0653.
  int tail_bits, flat_shift, pred_init, diff_mode, diff_shift, run_reset_shift, run_limit,
      k_base_long, k_sub_long, k_base_short, k_sub_short, k_max, unary_max, header_bytes;
};

struct corvid_sony_makernotes_t {
  unsigned short camera_type;
  unsigned char sony0x9400_version;
  unsigned char sony0x9400_release_mode2;
  unsigned sony0x9400_sequence_image_number;
  unsigned char sony0x9400_sequence_length1;
  unsigned sony0x9400_sequence_file_number;
  unsigned char sony0x9400_sequence_length2;
  unsigned char afAreaModeSetting;
  unsigned short afAreaMode;
  short flexibleSpotPosition[2];
  unsigned char afPointSelected;
  unsigned char afPointSelected_0x201e;
  short nAFPointsUsed;
  unsigned char afPointsUsed[10];
  unsigned char afTracking;
  unsigned char afType;
  unsigned short focusLocation[4];
  unsigned short focusPosition;
  signed char afMicroAdjValue;
  signed char afMicroAdjOn;
  unsigned char afMicroAdjRegisteredLenses;
  unsigned short variableLowPassFilter;
  unsigned longExposureNoiseReduction;
  unsigned short highISONoiseReduction;
  unsigned short hdr[2];
  unsigned short group2010;
  unsigned short group9050;
  unsigned short real_iso_offset;
  unsigned short metering_mode_offset;
  unsigned short exposure_program_offset;
  unsigned short release_mode2_offset;
  unsigned minolta_cam_id;
  float firmware;  // version number after " v" in the software text
  unsigned short imageCount3_offset;
  unsigned imageCount3;
  unsigned electronic_front_curtain_shutter;
  unsigned short metering_mode2;
  char sony_date_time[20];
  unsigned shot_number_since_power_up;
  unsigned short pixel_shift_group_prefix;
  unsigned pixel_shift_group_id;
  char n_shots_in_pixel_shift_group;
  char num_in_pixel_shift_group;
  unsigned short prd_image_height, prd_image_width;
  unsigned short prd_total_bps;
  unsigned short prd_active_bps;
  unsigned short prd_storage_method;
  unsigned short prd_bayer_pattern;
  unsigned short sony_raw_file_type;
  unsigned short raw_file_type;
  unsigned short raw_size_type;
  unsigned quality;
  unsigned short file_format;
  char meta_version[16];
  float aspect_ratio;
  unsigned tag9050_length;  // bytes of the last 0x9050 block processed
  int minolta_quality;      // Minolta tag 0x0102
};

struct corvid_kodak_makernotes_t {
  unsigned short black_level_top;
  unsigned short black_level_bottom;
  short offset_left, offset_top;
  unsigned short clip_black, clip_white;
  float romm_cam_daylight[3][3];
  float romm_cam_tungsten[3][3];
  float romm_cam_fluorescent[3][3];
  float romm_cam_flash[3][3];
  float romm_cam_custom[3][3];
  float romm_cam_auto[3][3];
  unsigned short val018percent, val100percent, val170percent;
  short maker_note_kodak8a;
  float iso_calibration_gain;
  float analog_iso;
  unsigned short tag_f90b, tag_f90c;  // tags 0xF90B and 0xF90C of the 0xFF00 directory
};

struct corvid_panasonic_makernotes_t {
  unsigned short compression;
  unsigned short black_level_dim;
  float black_level[8];
  unsigned multishot;
  float gamma;
  int high_iso_multiplier[3];
  short focus_step_near;
  short focus_step_count;
  unsigned zoom_position;
  unsigned lens_manufacturer;
  unsigned cfa;       // CFA code 1..4
  unsigned bit_depth;
  unsigned encoding;
};

struct corvid_pentax_makernotes_t {
  unsigned char drive_mode[4];
  unsigned short focus_mode[2];
  unsigned short af_point_selected[2];
  unsigned short af_point_selected_area;
  int af_points_in_focus_version;  // which tag gave the AF points: 1 to 4
  int af_points_in_focus;          // -1: none
  unsigned short focus_position;
  short af_adjustment;
  unsigned char af_point_mode;
  unsigned char multi_exposure;
  unsigned short quality;
  unsigned char cs_byte10;  // low four bits of byte 10 of tag 0x0205
  unsigned char dynamic_range_expansion[4];
};

struct corvid_phaseone_makernotes_t {
  unsigned software_version;
  unsigned system_type;
  float firmware_string_float;
  char system_model[64];
  unsigned format;
  char system_text[256];  // camera-system text of IIQ tag 0x301
  char text_203[64];      // IIQ tags 0x203 and 0x204
  char text_204[64];
};

struct corvid_ricoh_makernotes_t {
  unsigned short af_status;
  unsigned af_area_x_position[2];
  unsigned af_area_y_position[2];
  unsigned short af_area_mode;
  unsigned sensor_width;
  unsigned sensor_height;
  unsigned cropped_image_width;
  unsigned cropped_image_height;
  unsigned short wide_adapter;
  unsigned short crop_mode;
  unsigned short nd_filter;
  unsigned short auto_bracketing;
  unsigned short macro_mode;
  unsigned short flash_mode;
  double flash_exposure_comp;
  double manual_flash_output;
};

struct corvid_samsung_makernotes_t {
  int sensor_areas[8];  // tag 0xA010, kept for display
  int color_space[2];
  unsigned key[11];     // the per-file value offsets of tag 0xA020
  double digital_gain;
  int device_type;
  char lens_firmware[32];
};

struct corvid_afinfo_item_t {
  unsigned af_info_data_tag;
  short af_info_data_order;
  unsigned af_info_data_version;
  unsigned af_info_data_length;
  unsigned char* af_info_data;  // tracked copy
};

struct corvid_metadata_common_t {
  float flash_ec;
  float flash_gn;
  float camera_temperature;
  float sensor_temperature;
  float sensor_temperature2;
  float lens_temperature;
  float ambient_temperature;
  float battery_temperature;
  float exif_ambient_temperature;
  float exif_humidity;
  float exif_pressure;
  float exif_water_depth;
  float exif_acceleration;
  float exif_camera_elevation_angle;
  float real_iso;
  float exif_exposure_index;
  float exif_exposure_value;  // "ev=" of a Raspberry Pi maker note
  unsigned short color_space;
  char firmware[128];
  float exposure_calibration_shift;
  corvid_afinfo_item_t afdata[4];
  int afcount;
};

struct corvid_makernote_data_t {
  corvid_canon_makernotes_t canon;
  corvid_nikon_makernotes_t nikon;
  corvid_hasselblad_makernotes_t hasselblad;
  corvid_fuji_makernotes_t fuji;
  corvid_olympus_makernotes_t olympus;
  corvid_sony_makernotes_t sony;
  corvid_kodak_makernotes_t kodak;
  corvid_panasonic_makernotes_t panasonic;
  corvid_pentax_makernotes_t pentax;
  corvid_phaseone_makernotes_t phaseone;
  corvid_ricoh_makernotes_t ricoh;
  corvid_samsung_makernotes_t samsung;
  corvid_metadata_common_t common;
  // Minolta
  int minolta_storage_method, minolta_cfa, minolta_bit_depth;
  // Unique camera number (Pentax, Sony and Canon model IDs)
  unsigned long long unique_camera_id;
};

// ---- shooting ----
struct corvid_shooting_info_t {
  short drive_mode;
  short focus_mode;
  short metering_mode;
  short af_point;
  short exposure_mode;
  short exposure_program;
  short image_stabilization;
  char body_serial[64];
  char internal_body_serial[64];
};

// ---- output parameters (defaults set by the constructor) ----
struct corvid_output_params_t {
  unsigned greybox[4];
  unsigned cropbox[4];
  double aberration[4];
  double gamma[6];
  float user_mul[4];
  float brightness;
  float threshold;
  int half_size;
  int four_color_rgb;
  int highlight;
  int use_auto_wb;
  int use_camera_wb;
  int use_camera_matrix;
  int output_color;
  char* output_profile;
  char* camera_profile;
  char* bad_pixels;
  char* dark_frame;
  int output_bps;
  int output_tiff;
  int output_flags;
  int user_flip;
  int user_qual;
  int user_black;
  int user_cblack[4];
  int user_sat;
  int med_passes;
  float auto_bright_thr;
  float adjust_maximum_thr;
  int no_auto_bright;
  int use_fuji_rotate;
  int use_p1_correction;
  int green_matching;
  int dcb_iterations;
  int dcb_enhance_fl;
  int fbdd_noiserd;
  int exp_correc;
  float exp_shift;
  float exp_preser;
  int no_auto_scale;
  int no_interpolation;
};

// ---- decoding options ----
struct corvid_options_t {
  unsigned rawspeed_flags;
  unsigned dng_sdk_flags;
  unsigned options;
  unsigned shot_select;
  unsigned specials;
  unsigned max_raw_memory_mb;
  int sony_arw2_posterization_threshold;
  float coolscan_nef_gamma;
  char pentax_4shot_order[5];
  char** custom_camera_strings;
  // Threads a decode may use for its independent pieces (DNG tiles, CR3
  // planes, compressed RAF strips); 0 or 1: every piece in order on the
  // calling thread.
  unsigned dng_tile_threads;
};

// ---- colour data ----
struct corvid_phase_one_data_t {
  int format, key_off, tag_21a;
  int t_black, split_col, black_col, split_row, black_row;
  float tag_210;
};

struct corvid_dng_color_t {
  int parsed;
  unsigned short illuminant;
  float calibration[4][4];
  float color_matrix[4][3];
  float forward_matrix[3][4];
};

struct corvid_dng_levels_t {
  int parsed;
  int black_pattern[4104];
  int black;
  float black_pattern_real[4104];
  float black_real;
  int white[4];
  unsigned short default_crop[4];
  float user_crop[4];
  int preview_color_space;
  float analog_balance[4];
  float as_shot_neutral[4];
  float baseline_exposure;
  float linear_response_limit;
};

struct corvid_p1_color_t {
  float romm_cam[9];
};

struct corvid_colordata_t {
  unsigned short curve[0x10000];
  unsigned black_table[4104];
  unsigned black;
  unsigned data_maximum;
  unsigned maximum;
  unsigned linear_maximum[4];
  float float_maximum;
  float float_norm;
  unsigned short white[8][8];
  float camera_multipliers[4];
  float pre_multipliers[4];
  float camera_matrix[3][4];
  float color_correction_matrix[3][4];
  float rgb_from_camera[3][4];
  float camera_from_xyz[4][3];
  corvid_phase_one_data_t phase_one_data;
  float flash_used;
  float canon_ev;
  char model_extra[64];
  char unique_camera_model[64];
  char localized_camera_model[64];
  char image_unique_id[64];
  char raw_data_unique_id[17];
  char original_raw_file_name[64];
  void* profile;
  unsigned profile_length;
  unsigned black_statistics[8];
  corvid_dng_color_t dng_color[2];
  corvid_dng_levels_t dng_levels;
  int wb_presets[256][4];
  float wb_cct_presets[64][5];
  int as_shot_wb_applied;
  corvid_p1_color_t phase_one_colors[2];
  unsigned raw_bits;
  int exif_color_space;
};

// ---- exposure and GPS ----
struct corvid_gps_info_t {
  float latitude[3];
  float longitude[3];
  float gps_timestamp[3];
  float altitude;
  char altref, latref, longref, gpsstatus;
  char gpsparsed;
};

struct corvid_exposure_info_t {
  float iso_speed;
  float shutter;
  float aperture;
  float focal_length;
  long long timestamp;
  unsigned shot_order;
  unsigned gps_words[32];
  corvid_gps_info_t parsed_gps;
  char description[512];
  char artist[64];
  float analog_balance[4];
};

// ---- thumbnails ----
struct corvid_thumbnail_t {
  int format;  // Corvid_thumbnail_formats
  unsigned short width, height;
  unsigned length;
  int colors;
  char* data;
};

struct corvid_thumbnail_item_t {
  int internal_format;
  unsigned short width, height, flip;
  unsigned length, misc;
  long long offset;
};

struct corvid_thumbnail_list_t {
  int count;
  corvid_thumbnail_item_t items[8];
};

// ---- internal per-file state (not part of corvid_data_t) ----
struct corvid_internal_output_params_t {
  unsigned mix_green;
  unsigned raw_color;
  unsigned zero_is_bad;
  unsigned short shrink;
  unsigned short fuji_width;
};

struct corvid_raw_buffers_t {
  void* raw_alloc;
  unsigned short* raw_image;
  unsigned short (*color4_image)[4];
  unsigned short (*color3_image)[3];
  float* float_image;
  float (*float3_image)[3];
  float (*float4_image)[4];
  short (*phase_one_col_black)[2];
  short (*phase_one_row_black)[2];
  corvid_identity_t identity;
  corvid_image_sizes_t sizes;
  corvid_internal_output_params_t output_internals;
  corvid_colordata_t color;
};

// ---- the public data block ----
struct corvid_data_t {
  unsigned short (*image)[4];
  corvid_image_sizes_t sizes;
  corvid_identity_t identity;
  corvid_lens_info_t lens;
  corvid_makernote_data_t makernotes;
  corvid_shooting_info_t shooting;
  corvid_output_params_t output;
  corvid_options_t options;
  unsigned progress_flags;
  unsigned process_warnings;
  corvid_colordata_t color;
  corvid_exposure_info_t exposure;
  corvid_thumbnail_t thumbnail;
  corvid_thumbnail_list_t thumbnail_list;
  corvid_raw_buffers_t raw;
  void* parent;  // the owning Corvid object
};

// ---- parsed TIFF directory ----
struct tiff_ifd_t {
  int width, height;
  int bits;
  int compression;
  int photometric;
  int flip;
  int samples;
  int extra_samples;
  long long offset;
  long long bytes;
  int tile_width, tile_length;
  int sample_format;
  int predictor;
  int rows_per_strip;
  long long* strip_offsets;
  int strip_offsets_count;
  long long* strip_byte_counts;
  int strip_byte_counts_count;
  unsigned filters;
  int visible_width, visible_height;
  int left_margin, top_margin;
  int fuji_width;
  float shutter;
  long long opcode2_offset;
  long long linear_table_offset;
  int linear_table_length;
  corvid_dng_color_t dng_color[2];
  corvid_dng_levels_t dng_levels;
  int new_subfile_type;
};

// Internal data: stream, metadata block and offsets.
struct corvid_internal_data_t {
  Corvid_abstract_datastream* input;
  int input_internal;  // stream-owner flag: recycle deletes the stream when set
  char* meta_data;
  long long profile_offset;
  long long toffset;   // thumbnail offset
  unsigned pana_black[4];
};

// Panasonic C8 tags.
struct pana8_tags_t {
  unsigned tag39[6];
  unsigned short tag3A[6];
  unsigned short tag3B;
  unsigned short initial[4];
  unsigned short tag40a[17], tag40b[17], tag41[17];
  unsigned short stripe_count;
  unsigned short tag43;
  long long stripe_offsets[5];
  unsigned short stripe_left[5];
  unsigned stripe_compressed_size[5];
  unsigned short stripe_width[5];
  unsigned short stripe_height[5];
};

// Unpacker data.
struct unpacker_data_t {
  short byte_order;  // 0x4949 "II" little-endian, anything else big-endian
  unsigned short ljpeg_slices[3];  // CR2 slice layout
  unsigned short sraw_multipliers[4];
  long long data_offset;
  long long data_size;
  long long meta_offset;
  long long thumb_offset;
  long long strip_table_offset;
  long long raf_data_offset;
  long long opcode2_offset;
  long long first_ifd_base;  // -1 while not set
  unsigned meta_length;
  unsigned thumb_misc;
  int thumb_format;  // internal thumbnail format
  unsigned thumb_length;
  unsigned short thumb_width, thumb_height;
  int thumb_sample_format;
  int thumb_loader_kind;
  int fuji_layout;
  int raw_samples;          // samples per pixel
  int sample_bits;          // bits per sample
  int raw_sample_format;
  int compression;
  int compressed_bits_per_pixel;
  int ff_stuffing;
  unsigned load_flags;
  int tile_width, tile_length;
  int data_error_count;
  unsigned pana_encoding;
  unsigned pana_bits;
  int pana_raw;  // non-zero while the directories are Panasonic RW2 ones
  int nikon_transfer;
  int pana8_tags_read;
  pana8_tags_t pana8;
  unsigned raf_data_half_length;
  int multishot_image_flag;
  int camera_matrix_found;
  int coolscan_mode;
  unsigned short stored_row_bytes;
  unsigned long long camera_model_id;
  unsigned long long olympus_type_id;
  int nested_parse_count;
  int ifd_count;
  int color_matrix1_ifd, color_matrix2_ifd;
  int fuji_line_count, fuji_strip_count, fuji_strip_width, fuji_sample_bits, fuji_cfa_kind,
      fuji_lossless;
  int olympus_makernote, olympus_new_makernote, sony_makernote, pentax_ricoh_private;
  unsigned short kodak_ifd_makernote, ctmd_record_flag;
  unsigned dng_frame_table[20];
  // TIFF parsing state of one file.
  int hasselblad_ifd_parsed;   // the 0xC51B directory was read
  unsigned imacon_length;      // byte length of the Imacon raw data
  unsigned exif_cfa_pattern;   // EXIF CFAPattern as a pattern word
  long long exif_ifd_base;     // base and position of the first EXIF
  long long exif_ifd_offset;   // directory (offset 0: none recorded)
  long long ifd_start[10];     // file position of each parsed directory
  long long mrw_bases[4];      // MRW headers being parsed (nesting guard)
  int mrw_depth;
};
