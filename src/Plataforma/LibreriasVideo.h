// The video libraries (libavformat, libavcodec, libavutil, libswscale, libswresample), opened by
// their sonames while a video plays, so that a program that shows none does not map them.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every function the decoder calls: the library and the name.
#define KSTV_FUNCIONES_VIDEO(X)                                                                                        \
    X(avutil, av_log_set_level)                                                                                        \
    X(avutil, av_frame_alloc)                                                                                          \
    X(avutil, av_frame_free)                                                                                           \
    X(avutil, av_frame_unref)                                                                                          \
    X(avutil, av_rescale)                                                                                              \
    X(avutil, av_rescale_q)                                                                                            \
    X(swresample, swr_alloc_set_opts2)                                                                                 \
    X(swresample, swr_init)                                                                                            \
    X(swresample, swr_free)                                                                                            \
    X(swresample, swr_get_out_samples)                                                                                 \
    X(swresample, swr_convert)                                                                                         \
    X(swscale, sws_getContext)                                                                                         \
    X(swscale, sws_scale)                                                                                              \
    X(swscale, sws_freeContext)                                                                                        \
    X(avcodec, avcodec_find_decoder)                                                                                   \
    X(avcodec, avcodec_alloc_context3)                                                                                 \
    X(avcodec, avcodec_parameters_to_context)                                                                          \
    X(avcodec, avcodec_open2)                                                                                          \
    X(avcodec, avcodec_free_context)                                                                                   \
    X(avcodec, avcodec_send_packet)                                                                                    \
    X(avcodec, avcodec_receive_frame)                                                                                  \
    X(avcodec, avcodec_flush_buffers)                                                                                  \
    X(avcodec, av_packet_alloc)                                                                                        \
    X(avcodec, av_packet_free)                                                                                         \
    X(avcodec, av_packet_unref)                                                                                        \
    X(avformat, avformat_open_input)                                                                                   \
    X(avformat, avformat_find_stream_info)                                                                             \
    X(avformat, av_find_best_stream)                                                                                   \
    X(avformat, av_read_frame)                                                                                         \
    X(avformat, av_seek_frame)                                                                                         \
    X(avformat, avformat_seek_file)                                                                                    \
    X(avformat, avformat_close_input)

struct LibreriasVideo {
#define KSTV_MIEMBRO(libreria, nombre) decltype(&::nombre) nombre = nullptr;
    KSTV_FUNCIONES_VIDEO(KSTV_MIEMBRO)
#undef KSTV_MIEMBRO
};

// Opens the libraries when nobody holds them and counts one more holder; the functions, or null
// when a library or a function is missing (said once on standard error; later calls do not try
// again).
const LibreriasVideo* PlataformaAbreLibreriasVideo();
// One holder fewer; the last one closes the libraries, whose pages leave the program.
void PlataformaCierraLibreriasVideo();
// The functions while someone holds them, otherwise null.
const LibreriasVideo* PlataformaLibreriasVideo();
// Whether the libraries are open now.
bool PlataformaLibreriasVideoAbiertas();
