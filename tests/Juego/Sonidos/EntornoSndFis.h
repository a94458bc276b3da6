// Test set-up of the world's sounds: a temporary install with a few sound keys, the sound device
// rendering into memory, the static manager and the data manager in place, a manual clock and a
// listener view centred on the screen origin.
#pragma once

#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "Plataforma/Reloj.h"
#include "Sonido/EntornoSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/GestorSonidosStream.h"
#include "Sonido/Musica.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A world with one viewer manager; the main viewer shows `visible`.
struct ServiciosSonidosPrueba : ServiciosSonidos {
    bool IsVisoresIniciados() const override { return true; }
    int32_t GetEscenarioVisorPrincipal() const override { return visible; }
    bool IsEscenaDentroDe(int32_t e, int32_t c) const override { return e == dentro && c == contenedor; }
    bool IsMensajeEnPantalla() const override { return mensaje; }
    bool IsModoDesarrollo() const override { return desarrollo; }
    int32_t visible = 0;
    int32_t dentro = -2, contenedor = -2;
    bool mensaje = false, desarrollo = true;
};

class EntornoSndFis : public testing::Test {
protected:
    // Keys with a one-shot sound (1000 samples) and keys with a looping one.
    static constexpr const char* kCortos[] = {"PIST", "ALRM", "FASE", "DISP", "TRN1", "TRN2", "TRN3",
                                              "PFC1", "PFC2", "PFC3", "PFC4", "PFC5", "BOTO", "TRPI"};
    static constexpr const char* kLargos[] = {"LLV1", "RIOS", "MOTO", "TRMA"};

    void SetUp() override {
        std::string lista;
        for (const char* k : kCortos) lista += std::string("* ") + k + " C" + k + "\r\n";
        for (const char* k : kLargos) lista += std::string("* ") + k + " L" + k + "\r\n";
        ASSERT_TRUE(e.EscribeTexto("DATA/SONIDOS/SONIDOS.LIS", lista));
        for (const char* k : kCortos)
            ASSERT_TRUE(e.EscribeWAVSonidos(std::string("C") + k + ".WAV", Wav8Mono(22050, Patron(1000))));
        for (const char* k : kLargos)
            ASSERT_TRUE(e.EscribeWAVSonidos(std::string("L") + k + ".WAV", Wav8Mono(22050, Patron(4000), 1000, 3999)));
        ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
        ASSERT_EQ(datos.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 0);
        ASSERT_EQ(estatico.Init(&d, &datos, 16), 0);
        ASSERT_EQ(streams.Init(&d, &datos, 8), 0);
        ASSERT_EQ(parser.Init(), 0);
        g_GestorSonidosStatic = &estatico;
        g_GestorSonidosStream = &streams;
        g_ParserMsb = &parser;
        g_GestorDatosSonido = &datos;
        PlataformaSetRelojManual(true);
        SetServiciosSonidos(&servicios);
        ReiniciaTablaTiposSonido();
        snd.Carga();
        Oyente(0, 1.0f, 0);
    }
    void TearDown() override {
        SetServiciosSonidos(nullptr);
        PlataformaSetRelojManual(false);
        g_GestorSonidosStatic = nullptr;
        g_GestorSonidosStream = nullptr;
        g_GestorDatosSonido = nullptr;
        g_ParserMsb = nullptr;
        for (DocumentoMsb* doc : documentos) parser.FreeDocumento(doc);
        parser.Free();
    }
    // Listener i: an 800 x 600 view centred on the screen origin; world x is screen x.
    void Oyente(int32_t i, float zoom, int32_t escenario) {
        const int32_t rect[4] = {-400, -300, 800, 600};
        snd.SetOyente(i, true, GEProyeccion{}, rect, zoom, escenario);
    }
    void AvanzaMs(int64_t ms) { PlataformaAvanzaReloj(PlataformaFrecuencia() * ms / 1000); }
    // The world's clock n ticks on (40 ms each), then the manager's update of that tick.
    void PasaTicks(uint32_t n = 1) {
        tickMundo += n;
        snd.SetTick(tickMundo);
        snd.Update();
    }
    // Mixes enough for every one-shot sound to end.
    void Mezcla(int32_t frames = 2000) {
        RenderIzq(*d.GetMezclador(), frames);
        estatico.Update();
    }
    const ReproduccionSonido* Reproduccion(int32_t handle) const {
        int32_t c = estatico.GetCanal(handle);
        return c < 0 ? nullptr : &estatico.GetCanalStatic(c).reproduccion;
    }

    EntornoSonido e;
    DispositivoSonido d;
    GestorDatosSonido datos;
    GestorSonidosStatic estatico;
    GestorSonidosStream streams;
    ParserMsb parser;
    // Documents the test parsed, freed at tear-down.
    std::vector<DocumentoMsb*> documentos;
    ServiciosSonidosPrueba servicios;
    GestorSndFis snd;
    uint32_t tickMundo = 0;
};
