// Video writer on libavformat and libavcodec.
#include "ConstructorDatos/EscritorVideo.h"

#include "ConstructorDatos/Ordenes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

// Encodes a sequence of painted RGB frames, with an optional sine tone, into an AVI file. Salida
// owns the library objects, so EscribeVideo can return at any failed step and its destructor
// releases what exists by then. The order is fixed: encoders are opened and streams added, the
// file is opened, the header written, frames sent one by one through Envia, both encoders flushed
// and the trailer written. The picture comes from the caller's painter or, without one, from
// PintaBarrido.
struct Salida {
    AVFormatContext* formato = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* flujoVideo = nullptr;
    AVStream* flujoAudio = nullptr;
    SwsContext* escala = nullptr;
    AVFrame* cuadro = nullptr;
    AVFrame* cuadroAudio = nullptr;
    AVPacket* paquete = nullptr;
    bool abierto = false;

    // Runs on success and failure alike, so members may still be null. The file is closed before
    // the format context is freed, because the context holds the pointer to it; the streams belong
    // to the context and go with it.
    ~Salida() {
        sws_freeContext(escala);
        av_frame_free(&cuadro);
        av_frame_free(&cuadroAudio);
        av_packet_free(&paquete);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (formato && abierto) avio_closep(&formato->pb);
        avformat_free_context(formato);
    }

    // Sends a frame (null flushes) and writes every packet that comes out. False on failure.
    bool Envia(AVCodecContext* c, AVStream* s, AVFrame* f) {
        if (avcodec_send_frame(c, f) < 0) return false;
        for (;;) {
            int r = avcodec_receive_packet(c, paquete);
            // EAGAIN means the encoder wants another frame before it gives more, EOF that a flush
            // is complete; both end the loop as success.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // The encoder counts in its own time base, while the stream's may have been changed by
            // the muxer when the header was written.
            av_packet_rescale_ts(paquete, c->time_base, s->time_base);
            paquete->stream_index = s->index;
            // The call takes over the packet's data and leaves the packet blank, so the same one
            // can be reused for the next round.
            if (av_interleaved_write_frame(formato, paquete) < 0) return false;
        }
    }
};

// A colour ramp (across on channel "giro", down on the next, time on the third) under a white bar
// sweeping from left to right.
void PintaBarrido(const DescripcionVideo& d, int32_t n, uint8_t* rgb, int32_t giro = 0) {
    // The bar is an eighth of the width and ends flush with the right edge on the last frame. With
    // width 320 and 25 frames, frame 12 puts it at 12 * 280 / 24 = 140 and frame 24 at 280. A
    // single frame keeps it at 0, avoiding a division by zero.
    const int32_t barra = d.frames > 1 ? n * (d.ancho - d.ancho / 8) / (d.frames - 1) : 0;
    for (int32_t y = 0; y < d.alto; ++y)
        for (int32_t x = 0; x < d.ancho; ++x) {
            uint8_t* p = rgb + (size_t(y) * size_t(d.ancho) + size_t(x)) * 3;
            const bool enBarra = x >= barra && x < barra + d.ancho / 8;
            // giro rotates the channels: 0 puts the horizontal ramp on red, 1 on green, 2 on blue.
            // The max guards against dividing by zero when the picture is one pixel wide.
            p[giro % 3] = enBarra ? 255 : uint8_t(x * 255 / std::max(d.ancho - 1, 1));
            p[(giro + 1) % 3] = enBarra ? 255 : uint8_t(y * 255 / std::max(d.alto - 1, 1));
            p[(giro + 2) % 3] = enBarra ? 255 : uint8_t(n * 255 / std::max(d.frames - 1, 1));
        }
}

int OrdenVideo(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos video OUT\n");
        return 2;
    }
    return EscribeVideo(argv[0], DescripcionVideo{});
}

const bool g_orden = RegistraOrdenDatos({"video", "OUT: writes a one-second video with a tone", OrdenVideo});
const bool g_paso = RegistraPasoDemo({"videos", 55, EscribeVideosDemo});

} // namespace

int EscribeVideo(const std::string& ruta, const DescripcionVideo& d, const PintorVideo& pintor) {
    // Width and height must be even because the 4:2:0 format keeps one chroma sample per 2 x 2
    // pixels.
    if (d.ancho <= 0 || d.alto <= 0 || d.ancho % 2 || d.alto % 2 || d.fps <= 0 || d.frames <= 0) return 1;
    std::error_code ec;
    const std::filesystem::path p(ruta);
    // The error code is not examined; a folder that could not be made shows up as a failure of
    // avio_open.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    av_log_set_level(AV_LOG_ERROR);
    Salida s;
    // The format is named outright because the demo's files end in .pop, which would not tell the
    // library to write AVI.
    if (avformat_alloc_output_context2(&s.formato, nullptr, "avi", ruta.c_str()) < 0 || !s.formato) return 1;

    const AVCodec* cv = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!cv || !(s.video = avcodec_alloc_context3(cv))) return 1;
    s.video->width = d.ancho;
    s.video->height = d.alto;
    // One tick per frame, so the frame number serves as its timestamp below.
    s.video->time_base = AVRational{1, d.fps};
    s.video->framerate = AVRational{d.fps, 1};
    s.video->pix_fmt = AV_PIX_FMT_YUV420P;
    s.video->gop_size = 12;
    s.video->max_b_frames = 0;
    // Asks for constant quality instead of a target bit rate: quantiser 2, converted to the
    // library's lambda units.
    s.video->flags |= AV_CODEC_FLAG_QSCALE;
    s.video->global_quality = FF_QP2LAMBDA * 2;
    // Has to be set before the encoder is opened, as it decides where the codec's headers go.
    if (s.formato->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s.video, cv, nullptr) < 0) return 1;
    s.flujoVideo = avformat_new_stream(s.formato, nullptr);
    // Copied after opening, when the encoder has filled in its final parameters and header data.
    if (!s.flujoVideo || avcodec_parameters_from_context(s.flujoVideo->codecpar, s.video) < 0) return 1;
    s.flujoVideo->time_base = s.video->time_base;

    // Whole samples per frame: 22050 at 25 fps gives 882. A rate of zero, or one below fps, gives
    // 0 and the file gets no audio stream.
    const int32_t muestrasPorFrame = d.frecuenciaSonido > 0 ? d.frecuenciaSonido / d.fps : 0;
    if (muestrasPorFrame > 0) {
        const AVCodec* ca = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!ca || !(s.audio = avcodec_alloc_context3(ca))) return 1;
        s.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        s.audio->sample_rate = d.frecuenciaSonido;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy(&s.audio->ch_layout, &mono);
        s.audio->time_base = AVRational{1, d.frecuenciaSonido};
        if (avcodec_open2(s.audio, ca, nullptr) < 0) return 1;
        s.flujoAudio = avformat_new_stream(s.formato, nullptr);
        if (!s.flujoAudio || avcodec_parameters_from_context(s.flujoAudio->codecpar, s.audio) < 0) return 1;
        s.flujoAudio->time_base = s.audio->time_base;
    }

    if (avio_open(&s.formato->pb, ruta.c_str(), AVIO_FLAG_WRITE) < 0) return 1;
    // From here on the destructor has a file to close.
    s.abierto = true;
    if (avformat_write_header(s.formato, nullptr) < 0) return 1;

    s.cuadro = av_frame_alloc();
    s.cuadroAudio = av_frame_alloc();
    s.paquete = av_packet_alloc();
    if (!s.cuadro || !s.cuadroAudio || !s.paquete) return 1;
    s.cuadro->format = AV_PIX_FMT_YUV420P;
    s.cuadro->width = d.ancho;
    s.cuadro->height = d.alto;
    // Allocates the planes from the format and size just set, so those must come first.
    if (av_frame_get_buffer(s.cuadro, 0) < 0) return 1;
    // Source and target have the same size, so this only converts RGB to planar YUV.
    s.escala = sws_getContext(d.ancho, d.alto, AV_PIX_FMT_RGB24, d.ancho, d.alto, AV_PIX_FMT_YUV420P, SWS_POINT,
                              nullptr, nullptr, nullptr);
    if (!s.escala) return 1;

    std::vector<uint8_t> rgb(size_t(d.ancho) * size_t(d.alto) * 3);
    // Runs on across frames, so the tone continues without a click at frame borders.
    int64_t muestra = 0;
    for (int32_t n = 0; n < d.frames; ++n) {
        if (pintor)
            pintor(n, rgb.data());
        else
            PintaBarrido(d, n, rgb.data());
        // The encoder may still hold a reference to the previous picture; this gives the frame its
        // own buffer in that case, so the new one does not overwrite it.
        if (av_frame_make_writable(s.cuadro) < 0) return 1;
        const uint8_t* origen[1] = {rgb.data()};
        const int pitch[1] = {d.ancho * 3};
        sws_scale(s.escala, origen, pitch, 0, d.alto, s.cuadro->data, s.cuadro->linesize);
        s.cuadro->pts = n;
        if (!s.Envia(s.video, s.flujoVideo, s.cuadro)) return 1;
        if (s.audio) {
            // Drops the previous buffer and resets the fields, which is why format, rate, count
            // and layout are set again for each block.
            av_frame_unref(s.cuadroAudio);
            s.cuadroAudio->format = AV_SAMPLE_FMT_S16;
            s.cuadroAudio->sample_rate = d.frecuenciaSonido;
            s.cuadroAudio->nb_samples = muestrasPorFrame;
            av_channel_layout_copy(&s.cuadroAudio->ch_layout, &s.audio->ch_layout);
            if (av_frame_get_buffer(s.cuadroAudio, 0) < 0) return 1;
            auto* m = reinterpret_cast<int16_t*>(s.cuadroAudio->data[0]);
            for (int32_t i = 0; i < muestrasPorFrame; ++i, ++muestra)
                m[i] = int16_t(std::lround(
                    8000.0 * std::sin(2.0 * std::numbers::pi * d.tonoHz * double(muestra) / d.frecuenciaSonido)));
            // muestra has already moved past this block, so its length is subtracted to get the
            // first sample: with 882 per frame, the third block starts at 2646 - 882 = 1764.
            s.cuadroAudio->pts = muestra - muestrasPorFrame;
            if (!s.Envia(s.audio, s.flujoAudio, s.cuadroAudio)) return 1;
        }
    }
    // A null frame drains the packets the encoder still holds; both streams must be drained before
    // the trailer closes the file.
    if (!s.Envia(s.video, s.flujoVideo, nullptr)) return 1;
    if (s.audio && !s.Envia(s.audio, s.flujoAudio, nullptr)) return 1;
    return av_write_trailer(s.formato) < 0 ? 1 : 0;
}

// Writes three clips that differ in tone and in the rotation of the colour ramp, and stops at the
// first failure. The painter captures d and i by reference, which holds because EscribeVideo calls
// it only before returning.
int EscribeVideosDemo(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/WOFIP/";
    struct Clip {
        const char* nombre;
        double tono;
    };
    const Clip clips[] = {{"Data01.pop", 330.0}, {"Data02.pop", 440.0}, {"Datalogo.pop", 550.0}};
    for (int32_t i = 0; i < 3; ++i) {
        DescripcionVideo d;
        d.tonoHz = clips[i].tono;
        if (EscribeVideo(carpeta + clips[i].nombre, d, [&](int32_t n, uint8_t* rgb) { PintaBarrido(d, n, rgb, i); }) !=
            0)
            return 1;
    }
    return 0;
}
