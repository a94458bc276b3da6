// The appearance effect: the sweep from the tint, the fade to black and rows of any length.
#include "Pantalla/Interfaz/EfectoAparicion.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint16_t kGris = 0x8410;
constexpr uint16_t kOpaco = 0xFFFE; // marks a clear pixel in decoded rows (no colour used here)

// A run-length image whose rows are all the same coded bytes, palette index 1 grey.
struct Fuente {
    GEPaleta paleta;
    GEBitmapRLE imagen;
    Fuente(int32_t ancho, int32_t alto, const std::vector<uint8_t>& fila) {
        paleta.Crea(256, 1);
        paleta.filtro = nullptr; // the row as set, not recomputed from the RGB entries
        paleta.SetColor16(0, 1, kGris);
        imagen.Crea(ancho, alto, int32_t(fila.size()) * alto);
        for (int32_t r = 0; r < alto; r++) {
            const int32_t o = r * int32_t(fila.size());
            std::memcpy(imagen.bloque + 4 * size_t(r), &o, 4);
            std::memcpy(imagen.datos + o, fila.data(), fila.size());
        }
        imagen.paleta = &paleta;
    }
};

// A row of the 16-bit copy as pixels, kOpaco where clear.
std::vector<uint16_t> Fila(const GEBitmapRLE16& im, int32_t r) {
    std::vector<uint16_t> px;
    const uint8_t* p = im.GetDatosFila(r);
    int32_t clase = 0;
    while (int32_t(px.size()) < im.ancho) {
        const int32_t n = *p++;
        for (int32_t k = 0; k < n; k++) {
            if (clase == 0) {
                px.push_back(kOpaco);
            } else {
                px.push_back(uint16_t(p[0] | (p[1] << 8)));
                p += 2;
            }
        }
        clase = (clase + 1) & 3;
    }
    return px;
}

const std::vector<uint8_t> kFilaLlena = {0, 0, 4, 1, 1, 1, 1, 0};

} // namespace

TEST(EfectoAparicion, LaPrimeraCopiaEsTodaDelColorYLasFilasLejanasSonLaImagen) {
    Fuente f(4, 40, kFilaLlena);
    ColorAparicion = 0xFFFF;
    EfectoAparicion e;
    e.Reset();
    e.Avanza(&f.imagen);
    ASSERT_NE(e.imagen, nullptr);
    ASSERT_TRUE(e.imagen->ValidaFilas());
    for (int32_t r = 0; r < 40; r++) EXPECT_EQ(Fila(*e.imagen, r), std::vector<uint16_t>(4, 0xFFFF)) << r;

    // Sweep at 60: rows up to 28 are the image, rows from 60 on the tint.
    std::unique_ptr<GEBitmapRLE16> c(EfectoAparicion::CreaImagen(&f.imagen, 60, 0xFFFF, -1));
    ASSERT_NE(c, nullptr);
    for (int32_t r : {0, 10, 28}) EXPECT_EQ(Fila(*c, r), std::vector<uint16_t>(4, kGris)) << r;
    EXPECT_NE(Fila(*c, 40 - 1)[0], kGris);
    EXPECT_EQ(c->ancho, 4);
    EXPECT_EQ(c->alto, 40);
}

TEST(EfectoAparicion, ElBarridoYNueveFundidosTerminan) {
    Fuente f(4, 40, kFilaLlena);
    EfectoAparicion e;
    e.Reset();
    int barridos = 0;
    while (e.estado == 0) {
        e.Avanza(&f.imagen);
        barridos++;
    }
    EXPECT_EQ(barridos, 10); // counter 0, 6, ..., 54 reaches 56 = height + 16
    std::vector<uint16_t> primeros;
    int fundidos = 0;
    while (e.estado == 1) {
        e.Avanza(&f.imagen);
        fundidos++;
        ASSERT_NE(e.imagen, nullptr);
        primeros.push_back(Fila(*e.imagen, 0)[0]);
    }
    EXPECT_EQ(fundidos, 9);
    EXPECT_EQ(e.estado, 2);
    EXPECT_EQ(primeros.front(), kGris);
    EXPECT_EQ(primeros.back(), 0); // level 0: black
    EXPECT_EQ(e.Avanza(&f.imagen), 1);
}

TEST(EfectoAparicion, FilasLargasOCortasDanCopiasValidas) {
    // Two hundred empty groups before the pixels: the row is far longer than the width allows for.
    std::vector<uint8_t> larga(800, 0);
    larga.insert(larga.end(), {0, 0, 2, 1, 1, 0});
    Fuente f(2, 3, larga);
    std::unique_ptr<GEBitmapRLE16> c(EfectoAparicion::CreaImagen(&f.imagen, 0, 0, 32));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->ValidaFilas());
    EXPECT_EQ(Fila(*c, 2), std::vector<uint16_t>(2, kGris));

    // A row cut short ends in black pixels and clear; a row whose runs overrun the width is cut at it.
    struct Caso {
        std::vector<uint8_t> fila;
        std::vector<uint16_t> esperado;
    };
    const Caso casos[] = {
        {{0, 0, 2, 1}, {kGris, 0, kOpaco, kOpaco}},
        {{1, 0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {kOpaco, kGris, kGris, kGris}},
    };
    for (const Caso& k : casos) {
        Fuente g(4, 1, k.fila);
        g.imagen.tamano = int32_t(k.fila.size());
        std::unique_ptr<GEBitmapRLE16> d(EfectoAparicion::CreaImagen(&g.imagen, 0, 0, 32));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->ValidaFilas());
        EXPECT_EQ(Fila(*d, 0), k.esperado);
    }
}

TEST(EfectoAparicion, ElRuidoCompletoPasaAlGestorDelMundo) {
    const float pos[3] = {10, 20, 30};
    Bicho fuente{"FUENTE"};
    Mundo* anterior = g_Mundo;
    g_Mundo = nullptr;
    EXPECT_FALSE(AddRuidoCompletoMundo(2, 70.0f, pos, nullptr, &fuente, 3)) << "no world";
    Mundo mundo;
    g_Mundo = &mundo;
    EXPECT_FALSE(AddRuidoCompletoMundo(2, 70.0f, pos, nullptr, &fuente, 3)) << "no noise manager";
    GestorRuidos ruidos;
    ruidos.Init();
    mundo.gestorRuidos = &ruidos;
    ASSERT_TRUE(AddRuidoCompletoMundo(2, 70.0f, pos, nullptr, &fuente, 3));
    ASSERT_EQ(ruidos.GetNuevos().size(), 1u);
    const Ruido& r = *ruidos.GetNuevos()[0];
    EXPECT_EQ(r.clase, 2);
    EXPECT_EQ(r.clave, 0);
    EXPECT_EQ(r.radio2, 4900.0f);
    EXPECT_EQ(r.z, 30.0f);
    EXPECT_EQ(r.duracion, 3);
    EXPECT_EQ(r.fuente, &fuente);
    ruidos.Libera();
    mundo.gestorRuidos = nullptr;
    g_Mundo = anterior;
}
