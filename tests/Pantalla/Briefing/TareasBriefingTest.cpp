// The briefing's text task: its text drawn as it stands, in the briefing font, at its place and
// colour.
#include "Pantalla/Briefing/TareasBriefing.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "comun/ServiciosPantallaPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct ServiciosTareasBriefing : ServiciosPantallaPrueba {
    const GEFuente* GetFuenteBriefing() const override { return fuente; }
    const GEFuente* fuente = nullptr;
};

// The pixels of a 200 x 80 screen after dibuja.
template <typename F> std::vector<uint16_t> PantallaTareasBriefing(F dibuja) {
    GESuperficieMemoria s;
    EXPECT_EQ(s.CreaOffscreen(200, 80, 16, 0xF800, 0x07E0, 0x001F), 0);
    s.Clear(0, 0, 0);
    GEAreaDibujo area;
    area.Init(&s);
    dibuja(area);
    std::vector<uint16_t> r;
    GEDatosSuperficie* d = nullptr;
    if (s.Lock(d) != 0 || !d) return r;
    for (int32_t y = 0; y < d->alto; y++) {
        const uint16_t* fila = reinterpret_cast<const uint16_t*>(d->pixels + y * d->pitch);
        r.insert(r.end(), fila, fila + d->ancho);
    }
    s.Unlock(d);
    return r;
}

} // namespace

TEST(TareasBriefing, ElTextoSeDibujaTalCualEnLaFuenteDelBriefing) {
    // A font taller than the built-in set, so that the two draw apart.
    const std::vector<uint8_t> b = EscribeFnm(FuenteDeSistema(20));
    GEFuenteFNM fuente;
    ASSERT_EQ(fuente.CargaDeMemoria(b.data(), b.size(), false), 0);
    ServiciosTareasBriefing servicios;
    SetServiciosPantalla(&servicios);
    for (const char* texto : {"HOLA", "100% %s %n %d"}) {
        SCOPED_TRACE(texto);
        TareaTexto t(texto);
        std::vector<std::vector<uint16_t>> vistos;
        for (const GEFuente* f : {static_cast<const GEFuente*>(&fuente), static_cast<const GEFuente*>(nullptr)}) {
            servicios.fuente = f;
            const auto dibujado = PantallaTareasBriefing([&](GEAreaDibujo& a) { t.Draw(a); });
            // Red at (40, 40), every character as it stands; the built-in set without the font.
            const auto esperado = PantallaTareasBriefing([&](GEAreaDibujo& a) {
                if (f)
                    a.DrawTexto(*f, 40, 40, 0xF800, texto, DIBUJO_NORMAL);
                else
                    a.DrawTextoSistema(40, 40, 0xF800, 0, texto);
            });
            EXPECT_EQ(dibujado, esperado);
            EXPECT_GT(std::count(dibujado.begin(), dibujado.end(), uint16_t(0xF800)), 20);
            vistos.push_back(dibujado);
        }
        EXPECT_NE(vistos[0], vistos[1]);
    }
    SetServiciosPantalla(nullptr);
}
