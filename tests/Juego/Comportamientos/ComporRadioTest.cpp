// Radios: the simple radio's event, what it sets on its owner and its saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporRadio.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class OyenteRadio : public Bicho {
public:
    explicit OyenteRadio(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t) override { recibidos.push_back(evento); }
    std::vector<int32_t> recibidos;
};

class RadiosSimples : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        RegistraBichos(mundo, {&radio, &oyente});
        ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("AVIS"), &oyente), 0);
    }
    void TearDown() override {
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    OyenteRadio radio{"RADIO"}, oyente{"OYENTE"};
};

} // namespace

TEST_F(RadiosSimples, CadaUsoLanzaSuEventoYSinEventoNada) {
    struct Caso {
        const char* texto;
        size_t lanzados;
        uint32_t ayuda;
    } casos[] = {{"[ .EVENTO_QUE_LANZA AVISO .TOOLTIP RADI ]", 2, uint32_t(IdCuatroLetras("RADI"))},
                 {"[ .TOOLTIP \"\" ]", 0, 7u}};
    for (const Caso& k : casos) {
        oyente.recibidos.clear();
        radio.codigoAyuda = 7;
        radio.flagsB = 0;
        ComporRadioSimple c;
        ASSERT_EQ(c.Init(Nodo(k.texto)), 0);
        ASSERT_EQ(c.SetBicho(&radio), 0);
        c.PostInit();
        EXPECT_EQ(radio.tipo, ComporRadioSimple::kTipoRadioSimple);
        EXPECT_TRUE(radio.flagsB & ComporRadioSimple::kFlagRadio);
        EXPECT_EQ(radio.codigoAyuda, k.ayuda) << k.texto;
        c.Mensaje(MSG_USADO, 0);
        c.Mensaje(MSG_ENCENDER, 0);
        c.Mensaje(MSG_USADO, 0);
        EXPECT_EQ(oyente.recibidos.size(), k.lanzados) << k.texto;
    }
}

TEST_F(RadiosSimples, GrabaCargaYGrabaIgual) {
    ComporRadioSimple c;
    ASSERT_EQ(c.Init(Nodo("[ .EVENTO_QUE_LANZA AVISO .TOOLTIP RADI ]")), 0);
    ASSERT_EQ(c.SetBicho(&radio), 0);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    radio.tipo = 0;
    ComporRadioSimple copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.evento, IdCuatroLetras("AVIS"));
    EXPECT_STREQ(copia.textoAyuda, "RADI");
    EXPECT_EQ(radio.tipo, ComporRadioSimple::kTipoRadioSimple);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    for (size_t largo = 1; largo < bytes.size(); largo++) {
        ComporRadioSimple x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
    }
}
