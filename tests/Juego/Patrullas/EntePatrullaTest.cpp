// The patrol: soldiers made from the macro in column order, the start state, the per-state table,
// the column's notices and the members kept in order.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/Ocupante.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Volumenes/VolColision.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/Soldados/AvisoZona.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "comun/JuegoInstalado.h"
#include "comun/MundoPuerto.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The demo's data (the PATRULLE macro and what a soldier needs) and a world of one scenario.
class Patrulla : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
        DocumentoMsb* d = g_ParserMsb->ParseTexto(
            "[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO00.SEC\" ] ) ]", nullptr);
        ASSERT_NE(d, nullptr);
        docs.push_back(d);
        ASSERT_EQ(mundo.LoadMision(d->GetRaiz(), nullptr, "DATA\\MISIONES\\PUERTO\\"), 0);
    }
    void TearDown() override {
        p.Release();
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    // Loads the patrol from a description body and puts its soldiers in the world.
    int Carga(const std::string& cuerpo) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(("[ " + cuerpo + " ]").c_str(), nullptr);
        if (!d) return -1;
        docs.push_back(d);
        const int r = p.Load(d->GetRaiz());
        mundo.AplicaColas();
        return r;
    }
    // Forgets every member's current order, so that the next notice shows.
    void OlvidaAvisos() {
        for (uint32_t i = 0; i < p.GetNumMiembros(); i++)
            if (ComporPatrullero* c = p.GetComporMiembro(i)) c->aviso.Clear();
    }
    // The slots whose member holds an order of that type.
    std::vector<uint32_t> ConAviso(int32_t tipo) const {
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < p.GetNumMiembros(); i++)
            if (const ComporPatrullero* c = p.GetComporMiembro(i); c && c->aviso.tipo == tipo) v.push_back(i);
        return v;
    }

    JuegoInstalado juego;
    Mundo mundo;
    Mundo* anterior = nullptr;
    EntePatrulla p;
    std::vector<DocumentoMsb*> docs;
};

float Distancia2D(const float a[3], float x, float y) { return std::hypot(a[0] - x, a[1] - y); }

} // namespace

TEST_F(Patrulla, CreaSargentoYFilasEnOrdenDeColumna) {
    ASSERT_EQ(Carga(".TOKEN P1 .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 3 .XYZ ( 100 200 0 ) .ANGULO 0"), 0);
    const char* nombres[] = {"P1_S", "P1_0_0", "P1_0_1", "P1_0_2", "P1_1_0", "P1_1_1", "P1_1_2"};
    ASSERT_EQ(p.GetNumMiembros(), 7u);
    EXPECT_EQ(p.GetCapacidad(), 13u);
    for (uint32_t i = 0; i < 7; i++) {
        SCOPED_TRACE(nombres[i]);
        const Bicho* b = p.GetMiembro(i);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->GetNombreToken(), nombres[i]);
        EXPECT_EQ(b->tipo, TPB_PATRULLERO);
        ASSERT_NE(p.GetComporMiembro(i), nullptr);
        EXPECT_EQ(p.GetComporMiembro(i)->GetPatrulla(), &p);
        EXPECT_EQ(b->codigoAyuda, CodigoTextoRuta(i == 0 ? "JEPA" : "PATU"));
        EXPECT_EQ(mundo.FindBicho(nombres[i]), b);
    }
    // Facing along x: the first row 45 behind, 32 apart across.
    const float lateral[] = {32, 0, -32};
    for (uint32_t c = 0; c < 3; c++) {
        const Bicho* b = p.GetMiembroFila(0, c);
        EXPECT_FLOAT_EQ(b->pos[0], 55.0f);
        EXPECT_FLOAT_EQ(b->pos[1], 200.0f + lateral[c]);
        EXPECT_FLOAT_EQ(p.GetMiembroFila(1, c)->pos[0], 10.0f);
    }
    EXPECT_EQ(p.GetNumFilas(), 2u);
    EXPECT_STREQ(p.GetAnimSargento(), "ALECABO.ANI");
    EXPECT_STREQ(p.GetAnimSoldado(), "ALEMET.ANI");
}

TEST_F(Patrulla, SinFilasSoloElSargento) {
    ASSERT_EQ(Carga(".TOKEN P2 .NSOLDADOSCOLUMNA 0 .NCOLUMNAS 4"), 0);
    EXPECT_EQ(p.GetNumMiembros(), 1u);
    EXPECT_EQ(p.GetCapacidad(), 1u);
    EXPECT_EQ(p.GetNumFilas(), 0u);
    EXPECT_EQ(p.NumSoldados(), 1u);
}

TEST_F(Patrulla, EntradaMalaFallaYLaDejaDisuelta) {
    struct Caso {
        const char* cuerpo;
        uint32_t miembros;
    };
    const Caso casos[] = {
        {".TOKEN M1 .NCOLUMNAS 0", 0},
        {".TOKEN M2 .NCOLUMNAS -2", 0},
        {".TOKEN M3 .NSOLDADOSCOLUMNA 6 .NCOLUMNAS 6", 0},
        {".TOKEN M4 .NSOLDADOSCOLUMNA -1", 0},
        {".TOKEN \"M 5\"", 0},
        {".TOKEN M6 .ANIMSARGENTO \"A ] .VIDA 0\"", 0},
        // The soldiers' figure breaks the text: the sergeant stays, no soldier is made.
        {".TOKEN M7 .ANIMSOLDADO \"X(Y\"", 1},
        {".NCOLUMNAS 1", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        EntePatrulla q;
        DocumentoMsb* d = g_ParserMsb->ParseTexto((std::string("[ ") + c.cuerpo + " ]").c_str(), nullptr);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(q.Load(d->GetRaiz()), 1);
        g_ParserMsb->FreeDocumento(d);
        EXPECT_EQ(q.GetModoInicial(), EntePatrulla::INICIO_FALLIDA);
        EXPECT_EQ(q.GetNumMiembros(), c.miembros);
        q.Update();
        EXPECT_TRUE(q.TestEstado3());
        EXPECT_EQ(q.GetModo(), 0u);
    }
    mundo.AplicaColas();
}

TEST_F(Patrulla, SinMacroNoHaySoldado) {
    std::remove((juego.Dir().Ruta() + "/DATA/MACROS/PATRULLE.MAC").c_str());
    EXPECT_EQ(Carga(".TOKEN P3"), 1);
    EXPECT_EQ(p.GetNumMiembros(), 0u);
    EXPECT_EQ(mundo.FindBicho("P3_S"), nullptr);
}

TEST_F(Patrulla, ElArranqueSigueAEmpiezaYAlPatrullaje) {
    struct Caso {
        const char* cuerpo;
        int32_t estado;
    };
    const Caso casos[] = {
        {".EMPIEZA \"EN_CASA\" .PATRULLAJE [ ]", EPAT_EN_CASA},
        {".EMPIEZA \"EN_CASA\"", EPAT_PARADA},
        {".EMPIEZA \"PATRULLANDO\"", EPAT_PARADA},
        {".EMPIEZA \"FANTASMA\" .PATRULLAJE [ ]", EPAT_PARADA},
        {".EMPIEZA \"patrullando\" .PATRULLAJE [ ]", EPAT_PARADA},
        {".PATRULLAJE [ ]", EPAT_PATRULLANDO},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        EntePatrulla q;
        const std::string cuerpo =
            "[ .TOKEN E" + std::to_string(n++) + " .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 2 " + c.cuerpo + " ]";
        DocumentoMsb* d = g_ParserMsb->ParseTexto(cuerpo.c_str(), nullptr);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(q.Load(d->GetRaiz()), 0);
        g_ParserMsb->FreeDocumento(d);
        EXPECT_EQ(q.GetEstado(), EPAT_INICIO);
        q.Update();
        EXPECT_EQ(q.GetEstado(), c.estado);
        EXPECT_EQ(q.GetModo(), 1u);
        mundo.AplicaColas();
    }
}

TEST_F(Patrulla, ElEstadoDaPosturaVigilanciaYAlerta) {
    ASSERT_EQ(Carga(".TOKEN P4 .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 2"), 0);
    struct Caso {
        int32_t estado, postura, sargento, soldado;
        bool alerta;
    };
    const Caso casos[] = {
        {0, 0, 8, 8, true},  {8, 6, 5, 5, false}, {10, 14, 11, 11, false}, {14, 6, 5, 1, true}, {32, 6, 2, 5, true},
        {54, 0, 7, 7, true}, {63, 8, 8, 8, true}, {84, 6, 10, 1, true},    {87, 6, 5, 1, true}, {44, 14, 1, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        p.SetEstado(c.estado);
        EXPECT_EQ(p.GetEstado(), c.estado);
        EXPECT_EQ(p.GetPosturaEstado(), c.postura);
        EXPECT_EQ(p.GetVigilanciaSargento(), c.sargento);
        EXPECT_EQ(p.GetVigilanciaSoldado(), c.soldado);
        EXPECT_EQ(p.GetAlertaEstado(), c.alerta);
        EXPECT_EQ(p.GetFlagsPonEstado(), 0u);
        EXPECT_EQ(p.GetFlagsQuitaEstado(), 0x10u);
        EXPECT_EQ(p.GetComporLider()->vigilancia, c.sargento);
        EXPECT_EQ(p.GetComporMiembro(2)->vigilancia, c.soldado);
    }
    p.SetEstado(88);
    EXPECT_EQ(p.GetEstado(), 44);
}

TEST_F(Patrulla, ElModoPasaASusSoldados) {
    ASSERT_EQ(Carga(".TOKEN P5 .NSOLDADOSCOLUMNA 1"), 0);
    const uint32_t modos[] = {0, 1, 2, 3, 4, 0x80000001u};
    const int32_t esperado[] = {4, 2, 3, 1, 0, 2};
    for (size_t i = 0; i < 6; i++) {
        p.SetModo(modos[i]);
        EXPECT_EQ(p.GetModo(), modos[i]);
        EXPECT_EQ(p.GetComporMiembro(1)->modoSoldado, esperado[i]) << modos[i];
    }
}

TEST_F(Patrulla, LaColumnaRecibeSusHuecos) {
    ASSERT_EQ(Carga(".TOKEN P6 .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 2 .XYZ ( 0 0 0 ) .ANGULO 90"), 0);
    OlvidaAvisos();
    Aviso a;
    PosMundo destino{500, 600, 0, nullptr};
    AvisoIrYGirar(a, destino, 0x40000000u);
    p.AvisaColumna(a);
    // The leader's order as given; each soldier's at his slot behind the leader (facing +y).
    EXPECT_FLOAT_EQ(p.GetComporLider()->aviso.posicion.x, 500.0f);
    EXPECT_EQ(p.GetComporLider()->aviso.valor, 0x40000000u);
    const float x[] = {16, -16};
    for (uint32_t f = 0; f < 2; f++)
        for (uint32_t c = 0; c < 2; c++) {
            SCOPED_TRACE(testing::Message() << f << "," << c);
            const Aviso& m = p.GetComporMiembroFila(f, c)->aviso;
            EXPECT_EQ(m.tipo, 8);
            EXPECT_NEAR(m.posicion.x, -x[c], 1e-3);
            EXPECT_NEAR(m.posicion.y, -45.0f * float(f + 1), 1e-3);
            EXPECT_EQ(m.valor, 0x40000000u);
        }
}

TEST_F(Patrulla, SigueColumnaMueveUnaFilaPorTick) {
    ASSERT_EQ(Carga(".TOKEN P7 .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 2 .XYZ ( 100 100 0 ) .ANGULO 0"), 0);
    const std::vector<uint32_t> fila0{1, 2}, fila1{3, 4}, nada{};
    const std::vector<uint32_t> ciclo[] = {nada, fila0, fila1, nada, fila0};
    for (size_t t = 0; t < 5; t++) {
        SCOPED_TRACE(t);
        OlvidaAvisos();
        p.SigueColumna();
        EXPECT_EQ(ConAviso(7), ciclo[t]);
    }
    // Row 0 goes beside the leader, row 1 to where row 0 stands.
    EXPECT_NEAR(p.GetComporMiembro(1)->aviso.posicion.y, 100.0f - 16.0f, 1e-3);
    EXPECT_NEAR(p.GetComporMiembro(2)->aviso.posicion.y, 100.0f + 16.0f, 1e-3);
    EXPECT_NEAR(p.GetComporMiembro(1)->aviso.posicion.x, 100.0f, 1e-3);
    OlvidaAvisos();
    p.SigueColumna();
    EXPECT_EQ(p.GetComporMiembro(3)->aviso.posicion.x, p.GetMiembro(1)->pos[0]);
    EXPECT_EQ(p.GetComporMiembro(4)->aviso.posicion.y, p.GetMiembro(2)->pos[1]);
}

TEST_F(Patrulla, MiembrosLlenosRechazanYElSargentoVuelveDelante) {
    ASSERT_EQ(Carga(".TOKEN P8 .NSOLDADOSCOLUMNA 0"), 0);
    Bicho* sargento = p.GetLider();
    Bicho otro{"OTRO"};
    // Capacity 1: the array is full.
    EXPECT_FALSE(p.AnadeMiembro(&otro));
    EXPECT_FALSE(p.InsertaMiembro(&otro, 0));
    EXPECT_EQ(p.GetNumMiembros(), 1u);
    // Removing someone who is not there changes nothing.
    p.SacaMiembro(&otro);
    EXPECT_EQ(p.GetNumMiembros(), 1u);
    p.SacaMiembro(sargento);
    EXPECT_EQ(p.GetNumMiembros(), 0u);
    EXPECT_EQ(p.GetNumAusentes(), 1u);
    EXPECT_TRUE(p.TestEstado3());
    p.ReincorporaMiembro(sargento);
    EXPECT_EQ(p.GetLider(), sargento);
    EXPECT_EQ(p.GetNumAusentes(), 0u);
    EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
}

TEST_F(Patrulla, AlVolverElSargentoEncabezaYElSoldadoVaDetras) {
    ASSERT_EQ(Carga(".TOKEN P9 .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 2"), 0);
    Bicho* sargento = p.GetMiembro(0);
    Bicho* soldado = p.GetMiembro(1);
    p.SacaMiembro(sargento);
    p.SacaMiembro(soldado);
    EXPECT_EQ(p.GetNumMiembros(), 1u);
    p.ReincorporaMiembro(soldado);
    EXPECT_EQ(p.GetMiembro(1), soldado);
    p.ReincorporaMiembro(sargento);
    EXPECT_EQ(p.GetMiembro(0), sargento);
    EXPECT_EQ(p.GetNumMiembros(), 3u);
}

TEST_F(Patrulla, OrdenesDelSoldado) {
    // On the quay's floor, facing west: the column stands on it.
    ASSERT_EQ(Carga(".TOKEN PA .NSOLDADOSCOLUMNA 3 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    ComporPatrullero* c = p.GetComporMiembro(2);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(p.GetMiembro(2)->poligono, nullptr);
    // Waiting 0 ticks is done on its first tick.
    Aviso espera;
    espera.AvisoDato(24, 0);
    c->RecibeAviso(espera);
    EXPECT_EQ(c->flags & ComporPatrullero::kHecho, 0u);
    c->Update();
    EXPECT_NE(c->flags & ComporPatrullero::kHecho, 0u);
    // An order equal to the running one is ignored; once done, the same order is taken again.
    Aviso larga;
    larga.AvisoDato(24, 2);
    c->RecibeAviso(larga);
    c->Update();
    EXPECT_EQ(c->aviso.dato, 1);
    Aviso igual = c->aviso;
    EXPECT_FALSE(c->AceptaAviso(igual));
    c->RecibeAviso(igual);
    EXPECT_EQ(c->aviso.dato, 1);
    c->Update();
    c->Update();
    ASSERT_NE(c->flags & ComporPatrullero::kHecho, 0u);
    igual = c->aviso;
    EXPECT_TRUE(c->AceptaAviso(igual));
    c->RecibeAviso(igual);
    EXPECT_EQ(c->flags & ComporPatrullero::kHecho, 0u);
    // A formation point where he stands: done at once.
    const Bicho* b = p.GetMiembro(2);
    Aviso formacion;
    AvisoPosFormacion(formacion, PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}, 0, 0, -1);
    c->RecibeAviso(formacion);
    EXPECT_EQ(c->aviso.tipo, 7);
    EXPECT_NE(c->flags & ComporPatrullero::kHecho, 0u);
}

// While the column walks, a rear soldier's formation point is the spot of the comrade ahead of him,
// inside that comrade's body, where a path is refused: he walks instead to where his straight way
// meets that body, his own girth short of it, and the order keeps its point; a free point, or one
// inside his own body, is walked to as given.
TEST_F(Patrulla, LaFilaDeAtrasSigueAlDeDelanteSinMeterseEnSuCuerpo) {
    // On the quay's floor, facing east: the rear soldier 45 units behind the one ahead.
    ASSERT_EQ(Carga(".TOKEN PB .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 0"), 0);
    mundo.ActualizaTramosPared();
    const Bicho* delante = p.GetMiembro(1);
    const Bicho* detras = p.GetMiembro(2);
    ComporPatrullero* c = p.GetComporMiembro(2);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(delante->poligono, nullptr);
    ASSERT_NE(delante->volumen, nullptr);
    ASSERT_NE(detras->volumen, nullptr);
    ASSERT_EQ(delante->poligono->FindOcupanteEnPunto(delante->pos[0], delante->pos[1]).GetBicho(), delante)
        << "the body ahead stands in his floor's way";
    const float holgura = delante->volumen->GetRadio() + detras->volumen->GetRadio();
    struct Caso {
        const char* nombre;
        float x, y;   // the formation point
        bool recorta; // cut short of the body ahead
    };
    const Caso casos[] = {
        {"on the comrade ahead", delante->pos[0], delante->pos[1], true},
        {"beside the comrade ahead, inside his body", delante->pos[0] - 3.0f, delante->pos[1] - 4.0f, true},
        {"free floor between them", delante->pos[0] - 25.0f, delante->pos[1], false},
        {"a step beyond his own spot", detras->pos[0] + 2.0f, detras->pos[1], false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        PosMundo d{k.x, k.y, delante->pos[2], delante->poligono};
        const float resto = c->AntesDeOtroCuerpo(d);
        if (k.recorta) {
            // On his way to the point, his girth and the other's short of it, on the floor.
            EXPECT_GE(Distancia2D(delante->pos, d.x, d.y), holgura);
            EXPECT_LT(Distancia2D(delante->pos, d.x, d.y), holgura + 2.0f);
            EXPECT_NEAR(Distancia2D(detras->pos, d.x, d.y) + resto, Distancia2D(detras->pos, k.x, k.y), 1e-3);
            EXPECT_NE(d.poligono, nullptr);
        } else {
            EXPECT_EQ(resto, 0.0f);
            EXPECT_EQ(d.x, k.x);
            EXPECT_EQ(d.y, k.y);
        }
    }
    // Closer to the comrade than their two girths: he stays where he is.
    PosMundo d{delante->pos[0], delante->pos[1], delante->pos[2], delante->poligono};
    Bicho* junto = p.GetMiembro(2);
    const float antes[3] = {junto->pos[0], junto->pos[1], junto->pos[2]};
    junto->pos[0] = delante->pos[0] - holgura + 4.0f;
    junto->pos[1] = delante->pos[1];
    EXPECT_GT(c->AntesDeOtroCuerpo(d), 0.0f);
    EXPECT_EQ(d.x, junto->pos[0]);
    EXPECT_EQ(d.y, junto->pos[1]);
    EXPECT_EQ(d.poligono, junto->poligono);
    for (int i = 0; i < 3; i++) junto->pos[i] = antes[i];
    // The order's own point is what a comrade's notice named.
    Aviso a;
    AvisoPosFormacion(a, PosMundo{delante->pos[0], delante->pos[1], delante->pos[2], delante->poligono}, 0, 0, -1);
    c->RecibeAviso(a);
    EXPECT_EQ(c->aviso.posicion.x, delante->pos[0]);
}

TEST(UtilesPatrulla, SenoYCosenoDeAngulosBinarios) {
    struct Caso {
        uint32_t angulo;
        float seno, coseno;
    };
    const Caso casos[] = {
        {0, 0, 1},
        {0x40000000u, 1, 0},
        {0x80000000u, 0, -1},
        {0xC0000000u, -1, 0},
        {0x20000000u, 0.70710678f, 0.70710678f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.angulo);
        float s = 9, co = 9;
        Angulo::GetSinCos(c.angulo, s, co);
        EXPECT_NEAR(s, c.seno, 1e-6);
        EXPECT_NEAR(co, c.coseno, 1e-6);
    }
    float s = 9, co = 9;
    Angulo::GetSinCos(0x40000000u, s, co);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(co, 0.0f);
}

TEST(UtilesPatrulla, PosicionDetrasYVectores) {
    const float origen[3] = {10, 20, 7};
    float out[3];
    EntePatrulla::GetPosDetras(out, origen, 0x40000000u, 32, 45);
    EXPECT_FLOAT_EQ(out[0], 10 - 32);
    EXPECT_FLOAT_EQ(out[1], 20 - 45);
    EXPECT_FLOAT_EQ(out[2], 7);
    const float v[3] = {1, 2, 3};
    float r[3];
    Vector3::Rota(r, v, 0, 1);
    EXPECT_FLOAT_EQ(r[0], -2);
    EXPECT_FLOAT_EQ(r[1], 1);
    EXPECT_FLOAT_EQ(r[2], 3);
    Vector3::Suma(r, v, origen);
    EXPECT_FLOAT_EQ(r[1], 22);
}

TEST(UtilesPatrulla, EventosDeRutaYAvisos) {
    const int32_t codigos[] = {CodigoTextoRuta("PAT1"), CodigoTextoRuta("GUA3")};
    EXPECT_TRUE(EsEventoRuta(CodigoTextoRuta("GUA3"), codigos, 2));
    EXPECT_FALSE(EsEventoRuta(CodigoTextoRuta("GUA3"), codigos, 1));
    EXPECT_FALSE(EsEventoRuta(CodigoTextoRuta("PAT1"), codigos, 0));
    EXPECT_FALSE(EsEventoRuta(0, nullptr, 3));

    Aviso a;
    const PosMundo p{1, 2, 3, nullptr};
    EXPECT_EQ(AvisoIrAPos(a, p).tipo, 4);
    EXPECT_EQ(GetVelocidadAviso(a), 1e8f);
    EXPECT_EQ(AvisoCorrerYGirar(a, p, 77).tipo, 8);
    EXPECT_EQ(a.marca, 1);
    EXPECT_EQ(a.valor, 77u);
    EXPECT_EQ(ComporPatrullero::VelocidadAviso(a), 6.5f);
    EXPECT_EQ(AvisoPosFormacion(a, p, 3, 0, 5).parametro, 5);
    EXPECT_EQ(GetVelocidadAviso(a), 0.0f);
    EXPECT_EQ(AvisoPostura(a, 9).parametro, 9);
    EXPECT_EQ(AvisoGirar(a, 12).valor, 12u);
    EXPECT_EQ(AvisoTipo(a, 17).tipo, 17);
    EXPECT_EQ(a.parametro, -1);
}

TEST_F(Patrulla, CadaPasoDeRutaDaSusAvisosYSuEstado) {
    struct Caso {
        const char* paso;
        int32_t estado;
        int32_t ordenLider;
        int32_t ordenSoldado;
    };
    // Kinds 4, 9, 10 and 14 ask nothing: the patrol stays patrolling and the orders are unchanged.
    const Caso casos[] = {
        {"( IR_A_PUNTO [ .XYZ ( 40 60 0 ) .ESC A ] )", 42, 7, 0},
        {"( AGACHARSE )", 45, 15, 15},
        {"( LEVANTARSE )", 47, 15, 15},
        {"( ARRODILLARSE )", 46, 15, 15},
        {"( ESPERAR [ .TIEMPO 7 ] )", 43, 24, 16},
        {"( ENCARARSE [ .ANGULO 90 ] )", 44, 11, 11},
        {"( LANZAR_TRIGGER [ .TRIGGER ABCD ] )", 49, 24, 0},
        {"( ENCORVARSE )", EPAT_PATRULLANDO, 0, 0},
        {"( BUCEAR )", EPAT_PATRULLANDO, 0, 0},
        {"( EMERGER )", EPAT_PATRULLANDO, 0, 0},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso);
        EntePatrulla q;
        const std::string cuerpo = "[ .TOKEN R" + std::to_string(n++) +
                                   " .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 2 .PATRULLAJE [ .RECPATRULLA [ "
                                   ".RUTA_POR_DEFECTO UNA .RUTAS ( [ .NOMBRE UNA .TIPO LOOP .ESCALAS ( " +
                                   c.paso + " ) ] ) ] ] ]";
        DocumentoMsb* d = g_ParserMsb->ParseTexto(cuerpo.c_str(), nullptr);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(q.Load(d->GetRaiz()), 0);
        g_ParserMsb->FreeDocumento(d);
        mundo.AplicaColas();
        q.Update();
        ASSERT_EQ(q.GetEstado(), EPAT_PATRULLANDO);
        for (uint32_t i = 0; i < q.GetNumMiembros(); i++) q.GetComporMiembro(i)->aviso.Clear();
        q.IniciaPasoRuta();
        EXPECT_EQ(q.GetEstado(), c.estado);
        EXPECT_EQ(q.GetComporLider()->aviso.tipo, c.ordenLider);
        EXPECT_EQ(q.GetComporMiembro(1)->aviso.tipo, c.ordenSoldado);
        if (c.ordenLider == 24) {
            EXPECT_EQ(q.GetComporLider()->aviso.dato, c.estado == 43 ? 7 : 0);
        }
        // Starting the same step again gives the same state.
        q.IniciaPasoRuta();
        EXPECT_EQ(q.GetEstado(), c.estado);
        q.Release();
        mundo.AplicaColas();
    }
}

TEST_F(Patrulla, LosPasosVaciosSeSaltanSinSalirDeLaRuta) {
    ASSERT_EQ(Carga(".TOKEN V .NSOLDADOSCOLUMNA 0 .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO V .RUTAS ( "
                    "[ .NOMBRE V .TIPO LOOP .ESCALAS ( ( NADA ) ( ESPERAR [ .TIEMPO 3 ] ) ( NADA ) ( NADA ) ) ] ) ] ]"),
              0);
    for (int vuelta = 0; vuelta < 3; vuelta++) {
        ASSERT_TRUE(p.SiguientePasoRuta()) << vuelta;
        ASSERT_NE(p.GetPasoRuta(), nullptr);
        EXPECT_EQ(p.GetPasoRuta()->GetTipo(), PR_ESPERAR);
        EXPECT_EQ(p.GetCursorRuta().paso, 1);
    }
}

TEST_F(Patrulla, UnPuntoSinSueloTomaElSitioDelSargento) {
    ASSERT_EQ(Carga(".TOKEN F .NSOLDADOSCOLUMNA 0 .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO F .RUTAS ( "
                    "[ .NOMBRE F .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 90000 90000 0 ) .ESC A ] ) ) ] ) ] ]"),
              0);
    p.Update();
    p.IniciaPasoRuta();
    EXPECT_EQ(p.GetEstado(), 42);
    const auto* paso = static_cast<const PasoIrAPunto*>(p.GetPasoRuta()->paso);
    const Bicho* s = p.GetLider();
    EXPECT_EQ(paso->pos.x, s->pos[0]);
    EXPECT_EQ(paso->pos.y, s->pos[1]);
    EXPECT_EQ(paso->pos.poligono, s->poligono);
    EXPECT_EQ(p.GetComporLider()->aviso.posicion.x, s->pos[0]);
}

TEST_F(Patrulla, AlFinalDeUnaRutaParadaVuelveAlPuntoFinal) {
    ASSERT_EQ(Carga(".TOKEN X .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 1 .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO X "
                    ".RUTAS ( [ .NOMBRE X .TIPO STOPPED .ESCALAS ( ( ENCARARSE [ .ANGULO 90 ] ) ) ] ) ] ]"),
              0);
    p.Update();
    p.IniciaPasoRuta();
    EXPECT_EQ(p.GetEstado(), 44);
    EXPECT_EQ(p.GetModo() & 0x80000000u, 0u);
    p.AvanzaRutaPaso();
    EXPECT_EQ(p.GetEstado(), 78);
    EXPECT_NE(p.GetModo() & 0x80000000u, 0u);
    EXPECT_EQ(p.GetComporLider()->aviso.tipo, 8);
    EXPECT_EQ(p.GetComporLider()->aviso.posicion.x, p.GetLider()->pos[0]);
}

// ANDEN: the harbour with its patrol on the platform's round.
class MundoAnden : public MundoPuerto {
protected:
    MundoAnden() { dirMision = "ANDEN"; }
};

TEST_F(MundoAnden, LaPatrullaDelAndenHaceSuRondaEnColumna) {
    // The developer's invisibility: the patrol walks on without firing at COMANDO's start.
    struct EntePatrullaInvisible {
        EntePatrullaInvisible() { GetEstadoPartida().invisible = true; }
        ~EntePatrullaInvisible() { GetEstadoPartida().invisible = false; }
    } invisible;
    auto* p = dynamic_cast<EntePatrulla*>(mundo.FindEnte("PAT1"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetNumMiembros(), 5u);
    // The round's corners, reached in their order.
    const float esquinas[4][2] = {{280, 20}, {380, 20}, {380, 180}, {280, 180}};
    int siguiente = 0;
    float lejos = 0;
    // The path tools look at their motor once per frame stamp, which the session's loop advances.
    const int32_t cuadroAntes = GetEstadoPartida().cuadro;
    for (int t = 0; t < 3000 && siguiente < 4; t++) {
        GetEstadoPartida().cuadro++;
        mundo.Actualiza();
        const Bicho* s = p->GetLider();
        ASSERT_NE(s, nullptr);
        if (Distancia2D(s->pos, esquinas[siguiente][0], esquinas[siguiente][1]) < 25.0f) siguiente++;
        // Once in column, every soldier stays close behind the sergeant.
        if (t < 100) continue;
        for (uint32_t i = 1; i < p->GetNumMiembros(); i++)
            lejos = std::max(lejos, Distancia2D(p->GetMiembro(i)->pos, s->pos[0], s->pos[1]));
    }
    GetEstadoPartida().cuadro = cuadroAntes;
    EXPECT_EQ(siguiente, 4);
    EXPECT_LT(lejos, 150.0f);
    EXPECT_GE(p->GetEstado(), 42);
}

// ARRESTO: the harbour with its patrol on the far bank, arresting, and ESPIA before it.
class MundoArresto : public MundoPuerto {
protected:
    MundoArresto() { dirMision = "ARRESTO"; }
};

// The patrol walks up to ESPIA and holds her (her body, where the way to her ends, does not hide her),
// stops taking her for a target once she is held, and takes her to the prison's first cell, with its
// sergeant at the prison's patrol position.
TEST_F(MundoArresto, LaPatrullaDetieneAEspiaYLaLlevaALaCelda) {
    auto* p = dynamic_cast<EntePatrulla*>(mundo.FindEnte("PAT1"));
    Bicho* espia = mundo.FindBicho("ESPIA");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(espia, nullptr);
    int detenida = -1, enCarcel = -1;
    const int32_t cuadroAntes = GetEstadoPartida().cuadro;
    for (int t = 0; t < 400; t++) {
        GetEstadoPartida().cuadro++;
        mundo.Actualiza();
        if (detenida < 0 && (espia->flagsVisibilidad & 0x20)) detenida = t;
        if (enCarcel < 0 && p->GetEstado() == 53) {
            enCarcel = t;
            EXPECT_LT(Distancia2D(p->GetLider()->pos, 100, 450), 1.0f);
        }
    }
    GetEstadoPartida().cuadro = cuadroAntes;
    EXPECT_GE(detenida, 0);
    EXPECT_GT(enCarcel, detenida);
    EXPECT_LT(Distancia2D(espia->pos, 60, 410), 1.0f);
    EXPECT_EQ(espia->flagsVisibilidad & 0x22u, 0x20u);
    EXPECT_NE(espia->flagsEstado & 0x800000u, 0u);
    EXPECT_FALSE(p->EsMiembro(espia));
    EXPECT_GE(p->GetEstado(), 42);
}

// Spreading a notice round a point: every member but the leader gets it at his own point of the
// half circle facing the leader, 60 to 72 units off; a point on the leader still gives places.
TEST_F(Patrulla, AvisaAlrededorReparteMediaVueltaHaciaElLider) {
    ASSERT_EQ(Carga(".TOKEN P1 .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 2 .XYZ ( 100 200 0 ) .ANGULO 0"), 0);
    const uint32_t n = p.GetNumMiembros();
    ASSERT_EQ(n, 5u);
    const Bicho* lider = p.GetLider();
    ASSERT_NE(lider, nullptr);
    struct Caso {
        float x, y;
    };
    // A point off the floor, so that the places are not moved onto it; then the leader's own.
    const Caso casos[] = {{lider->pos[0] + 300.0f, lider->pos[1]},
                          {lider->pos[0] - 120.0f, lider->pos[1] + 90.0f},
                          {lider->pos[0], lider->pos[1]}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.x);
        OlvidaAvisos();
        Aviso a(4);
        a.posicion = PosMundo{k.x, k.y, lider->pos[2], nullptr};
        p.AvisaAlrededor(a);
        EXPECT_EQ(p.GetComporLider()->aviso.tipo, 0) << "the leader is left out";
        const double haciaLider = std::atan2(lider->pos[1] - k.y, lider->pos[0] - k.x);
        for (uint32_t i = 1; i < n; i++) {
            SCOPED_TRACE(i);
            const Aviso& r = p.GetComporMiembro(i)->aviso;
            ASSERT_EQ(r.tipo, 4);
            const double dx = r.posicion.x - k.x, dy = r.posicion.y - k.y;
            const double d = std::hypot(dx, dy);
            EXPECT_GE(d, 59.99);
            EXPECT_LE(d, 72.01);
            if (k.x == lider->pos[0] && k.y == lider->pos[1]) continue;
            const double esperado = haciaLider + 3.14159265358979 / 2 - i * 3.14159265358979 / n;
            EXPECT_NEAR(std::remainder(std::atan2(dy, dx) - esperado, 2 * 3.14159265358979), 0.0, 1e-3);
        }
    }
    // The second form also tells the leader, unchanged.
    OlvidaAvisos();
    Aviso a(4);
    a.posicion = PosMundo{lider->pos[0] + 300.0f, lider->pos[1], lider->pos[2], nullptr};
    p.AvisaLiderYAlrededor(a);
    EXPECT_EQ(p.GetComporLider()->aviso.posicion.x, a.posicion.x);
    EXPECT_EQ(p.GetComporMiembro(1)->aviso.tipo, 4);
}

TEST_F(Patrulla, AvisaAlrededorConSoloElSargentoNoHaceNada) {
    ASSERT_EQ(Carga(".TOKEN P2 .NSOLDADOSCOLUMNA 0"), 0);
    OlvidaAvisos();
    Aviso a(4);
    a.posicion = PosMundo{500, 500, 0, nullptr};
    p.AvisaAlrededor(a);
    EXPECT_EQ(p.GetComporLider()->aviso.tipo, 0);
}

namespace {

// An entity standing where the member stands, moved by (dx, dy).
void JuntoA(Bicho& t, const Bicho* m, float dx, float dy, bool conSuelo) {
    t.escenario = m->escenario;
    t.pos[0] = m->pos[0] + dx, t.pos[1] = m->pos[1] + dy, t.pos[2] = m->pos[2];
    t.poligono = conSuelo ? m->poligono : nullptr;
}

// Spreads the members 100 units apart along x, on the floor they stand on.
void Separa(EntePatrulla& p) {
    for (uint32_t i = 0; i < p.GetNumMiembros(); i++) p.GetMiembro(i)->pos[0] += 100.0f * float(i);
}

void AnadeObjetivo(EntePatrulla& p, Bicho& t) {
    ObjetivoConocido k;
    k.objetivo.SetBicho(&t);
    p.percepcion.GetObjetivosConocidos().push_back(k);
}

} // namespace

TEST_F(Patrulla, ReparteObjetivosSoloEntreLosLibresYCadaUnoAlMejorPuesto) {
    ASSERT_EQ(Carga(".TOKEN PA .NSOLDADOSCOLUMNA 3 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    ASSERT_EQ(p.GetNumMiembros(), 4u);
    OlvidaAvisos();
    Separa(p);
    // Slots 0 and 1 are busy this tick; slots 2 and 3 are free.
    p.GetComporMiembro(0)->flags |= ComporPatrullero::kObjetivo;
    p.GetComporMiembro(1)->flags |= ComporPatrullero::kObjetivo;
    ASSERT_EQ(p.NumSoldadosLibres(), 2u);
    Bicho a, b, c;
    JuntoA(a, p.GetMiembro(3), 5, 0, false);
    JuntoA(b, p.GetMiembro(2), 5, 0, false);
    JuntoA(c, p.GetMiembro(0), 5, 0, false);
    for (Bicho* t : {&a, &b, &c}) AnadeObjetivo(p, *t);
    p.ReparteObjetivos();
    EXPECT_EQ(ConAviso(21), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(p.GetComporMiembro(3)->GetBichoObjetivoAviso(), &a);
    EXPECT_EQ(p.GetComporMiembro(2)->GetBichoObjetivoAviso(), &b);
    EXPECT_LT(p.GetComporMiembro(2)->aviso.dato, 9);
    // Nobody is free any more: the best soldier without the freedom test is still found.
    Objetivo t;
    t.SetBicho(&c);
    EXPECT_EQ(p.MejorSoldadoLibre(t), -1);
    EXPECT_EQ(p.MejorSoldado(t), p.GetComporMiembro(0));
}

TEST_F(Patrulla, LaPuntuacionPrefiereQuienYaVaPorElObjetivo) {
    ASSERT_EQ(Carga(".TOKEN PA .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    OlvidaAvisos();
    Separa(p);
    Bicho t;
    JuntoA(t, p.GetMiembro(1), 0, 0, false);
    Objetivo o;
    o.SetBicho(&t);
    const float cerca = p.Puntuacion(p.GetComporMiembro(1), o);
    const float lejos = p.Puntuacion(p.GetComporMiembro(2), o);
    EXPECT_LT(cerca, lejos);
    // Walking up to the target beats any distance; another scenario is worst.
    Aviso a;
    a.AvisoObjetivo(23, o);
    p.GetComporMiembro(2)->RecibeAviso(a);
    ASSERT_TRUE(p.GetComporMiembro(2)->IsObjetivoAvisoValido());
    EXPECT_LT(p.Puntuacion(p.GetComporMiembro(2), o), cerca);
    t.escenario = p.GetMiembro(1)->escenario + 1;
    EXPECT_GT(p.Puntuacion(p.GetComporMiembro(1), o), 2000000.0f);
}

TEST_F(Patrulla, OrdenaObjetivosPoneDelanteLosDelSectorDelLiderMasCercanos) {
    ASSERT_EQ(Carga(".TOKEN PA .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    const Bicho* lider = p.GetLider();
    ASSERT_NE(lider->poligono, nullptr);
    Bicho fuera, lejos, cerca;
    JuntoA(fuera, lider, 1, 0, false);
    JuntoA(lejos, lider, 30, 0, true);
    JuntoA(cerca, lider, 10, 0, true);
    for (Bicho* t : {&fuera, &lejos, &cerca}) AnadeObjetivo(p, *t);
    p.OrdenaObjetivos();
    const std::vector<ObjetivoConocido>& v = p.percepcion.GetObjetivosConocidos();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].objetivo.GetBicho(), &cerca);
    EXPECT_EQ(v[1].objetivo.GetBicho(), &lejos);
    EXPECT_EQ(v[2].objetivo.GetBicho(), &fuera);
}

TEST_F(Patrulla, SinDetieneOConPocosSoldadosNoPuedeDetener) {
    struct Caso {
        const char* detiene;
        int objetivos;
        bool vehiculo;
        bool esperado;
    };
    const Caso casos[] = {
        {"", 1, false, true},
        {".DETIENE 1", 1, false, false},
        {".DETIENE 1", 3, false, true},
        {".DETIENE 1", 1, true, true},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.detiene) + " " + std::to_string(c.objetivos));
        ASSERT_EQ(Carga(".TOKEN PD" + std::to_string(n++) +
                        std::string(" .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) ") + c.detiene),
                  0);
        Bicho t[3];
        for (int i = 0; i < c.objetivos; i++) AnadeObjetivo(p, t[i]);
        t[0].tipo = c.vehiculo ? uint32_t(TPB_VEHICULO) : 0u;
        EXPECT_EQ(p.NoPuedeDetener(), c.esperado);
        p.percepcion.GetObjetivosConocidos().clear();
    }
}

TEST_F(Patrulla, UnIntrusoVistoDaLaAlertaYSinDetieneLaPersecucion) {
    ASSERT_EQ(Carga(".TOKEN PA .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    p.SetEstado(EPAT_PATRULLANDO);
    OlvidaAvisos();
    Bicho intruso;
    JuntoA(intruso, p.GetMiembro(2), 20, 0, true);
    intruso.flagsVisibilidad = 0x2;
    intruso.bandoOriginal = BANDO_ALIADO;
    // The soldiers report what they see every tick.
    auto informa = [&] {
        std::vector<EntradaPercibida> v(1);
        RefSegura::Set(&v[0].ref, &intruso);
        v[0].pos[0] = intruso.pos[0], v[0].pos[1] = intruso.pos[1], v[0].pos[2] = intruso.pos[2];
        v[0].poligono = intruso.poligono;
        p.InformaVistos(&v, nullptr, nullptr);
    };
    informa();
    p.Update();
    EXPECT_EQ(p.GetEstado(), EPAT_ALERTA);
    EXPECT_EQ(p.GetEstimulo().tipo, 6);
    EXPECT_EQ(p.percepcion.GetNivel(), 29u);
    EXPECT_EQ(ConAviso(21), (std::vector<uint32_t>{2}));
    informa();
    p.Update();
    EXPECT_EQ(p.GetEstado(), EPAT_PERSECUCION);
}

TEST_F(Patrulla, ElDobleQueVeUnSoldadoLlegaALaPercepcionComoSuPuntoDeManejo) {
    ASSERT_EQ(Carga(".TOKEN PA .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    p.SetEstado(EPAT_PATRULLANDO);
    OlvidaAvisos();
    ComporPatrullero* c = p.GetComporMiembro(2);
    ASSERT_NE(c, nullptr);
    Vista* v = p.GetMiembro(2)->GetVistaActiva();
    ASSERT_NE(v, nullptr);
    // An intruder leaning out beside the soldier: his vision holds the intruder's double.
    Bicho intruso;
    JuntoA(intruso, p.GetMiembro(2), 20, 0, true);
    intruso.flagsVisibilidad = 0x2;
    intruso.bandoOriginal = BANDO_ALIADO;
    Dummy doble;
    doble.bicho = &intruso;
    Dummy::Colocacion sitio;
    sitio.poligono = intruso.poligono;
    sitio.pos[0] = intruso.pos[0] + 10, sitio.pos[1] = intruso.pos[1], sitio.pos[2] = intruso.pos[2];
    doble.CopiaPosicion(sitio);
    EntradaPercibida& e = v->dummiesPercibidos.emplace_back();
    RefSegura::SetPlano(&e.ref, &doble);
    std::copy(sitio.pos, sitio.pos + 3, e.pos);
    e.poligono = sitio.poligono;
    e.cuenta = Vista::kCuentaVisto;
    c->Update();
    v->dummiesPercibidos.clear();
    const EstimuloPatrulla* visto = nullptr;
    for (const EstimuloPatrulla& k : p.percepcion.GetCola())
        if (k.GetObjeto()) visto = &k;
    ASSERT_NE(visto, nullptr);
    EXPECT_EQ(visto->tipo, 10);
    EXPECT_EQ(visto->GetObjeto(), &doble.puntoManejo);
    EXPECT_EQ(visto->GetObjeto()->dueno, &intruso);
    EXPECT_EQ(visto->pos.x, sitio.pos[0]);
    // The patrol takes it as an alert on the point.
    p.Update();
    EXPECT_EQ(p.GetEstado(), EPAT_ALERTA);
    EXPECT_EQ(p.GetEstimulo().tipo, 10);
    EXPECT_EQ(p.GetEstimulo().GetObjeto(), &doble.puntoManejo);
}

TEST_F(Patrulla, ElAvisoDeUnaEntidadDuraPocoSinEstimulosNuevos) {
    ASSERT_EQ(Carga(".TOKEN PA .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    p.SetEstado(EPAT_PATRULLANDO);
    Bicho avisado;
    JuntoA(avisado, p.GetMiembro(1), 40, 0, true);
    p.percepcion.RecibeMensaje(85, intptr_t(&avisado));
    p.Update();
    ASSERT_EQ(p.GetEstado(), EPAT_AVISANDO);
    EXPECT_EQ(p.GetObjetivoAviso(), &avisado);
    for (int t = 0; t < 7 && p.GetEstado() == EPAT_AVISANDO; t++) p.Update();
    EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
    EXPECT_EQ(p.GetObjetivoAviso(), nullptr);
    EXPECT_EQ(p.percepcion.GetNivel(), 0u);
}

namespace {

// Marks the leader's order, or every member's, done or failed, as their own ticks would (the
// soldiers do not walk here, so what they were told may have failed at once).
void Terminan(EntePatrulla& p, bool todos, uint32_t bit = ComporPatrullero::kHecho) {
    for (uint32_t i = 0; i < (todos ? p.GetNumMiembros() : 1u); i++)
        if (ComporPatrullero* c = p.GetComporMiembro(i))
            c->flags = (c->flags & ~(ComporPatrullero::kHecho | ComporPatrullero::kFallido)) | bit;
}

// A soldier hears a noise of that class made by the entity where it stands.
void Oye(EntePatrulla& p, int32_t clase, Bicho* fuente) {
    Ruido r;
    r.clase = clase;
    r.fuente = fuente;
    r.x = fuente->pos[0], r.y = fuente->pos[1], r.z = fuente->pos[2];
    r.poligono = fuente->poligono;
    std::vector<Ruido*> v{&r};
    p.InformaVistos(nullptr, nullptr, &v);
}

// A soldier sees the entity where it stands.
void Ve(EntePatrulla& p, Bicho& b) {
    std::vector<EntradaPercibida> v(1);
    RefSegura::Set(&v[0].ref, &b);
    v[0].pos[0] = b.pos[0], v[0].pos[1] = b.pos[1], v[0].pos[2] = b.pos[2];
    v[0].poligono = b.poligono;
    p.InformaVistos(&v, nullptr, nullptr);
}

// The demo's global parameters for the length of a test.
class ConParametros {
public:
    ConParametros() : anterior(g_ParametrosGlobales) {
        ok = parametros.Reload() == 0;
        g_ParametrosGlobales = &parametros;
    }
    ~ConParametros() { g_ParametrosGlobales = anterior; }
    ParametrosGlobales parametros;
    ParametrosGlobales* anterior;
    bool ok = false;
};

} // namespace

TEST_F(Patrulla, LosTiemposDeReaccionVienenDeLosParametrosYSinEllosSonCero) {
    ParametrosGlobales vacios;
    ParametrosGlobales* previos = g_ParametrosGlobales;
    g_ParametrosGlobales = &vacios;
    EXPECT_EQ(EntePatrulla::TiempoReaccion("TPAT_SENUELO"), 0);
    g_ParametrosGlobales = previos;
    ConParametros pg;
    ASSERT_TRUE(pg.ok);
    for (const char* n : {"TPAT_CADAVER", "TPAT_TABACO", "TPAT_BOTELLA", "TPAT_GOLPE_PARED", "TPAT_SENUELO"})
        EXPECT_GT(EntePatrulla::TiempoReaccion(n), 0) << n;
}

TEST_F(Patrulla, UnCuerpoFijaSuNivelYElSargentoLoMiraYLoRecuerda) {
    ConParametros pg;
    ASSERT_TRUE(pg.ok);
    struct Caso {
        int32_t bando;
        int32_t primero, nivelPrimero, segundo, nivelSegundo;
    };
    const Caso casos[] = {{BANDO_ALEMAN, 21, 13, 37, 16}, {BANDO_ALIADO, 22, 13, 38, 15}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bando);
        ASSERT_EQ(Carga(".TOKEN PC" + std::to_string(n++) +
                        " .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"),
                  0);
        p.SetEstado(EPAT_PATRULLANDO);
        Bicho cuerpo;
        JuntoA(cuerpo, p.GetMiembro(0), 60, 0, true);
        cuerpo.flagsVisibilidad = 0x4;
        cuerpo.bandoOriginal = cuerpo.bando = c.bando;
        Ve(p, cuerpo);
        p.Update();
        EXPECT_EQ(p.GetEstado(), EPAT_CADAVER_IR);
        EXPECT_EQ(p.GetEstimulo().tipo, c.primero);
        EXPECT_EQ(p.percepcion.GetNivel(), uint32_t(c.nivelPrimero));
        // The sergeant runs to the body, the others to spots round it.
        EXPECT_EQ(p.GetComporLider()->aviso.tipo, 5);
        EXPECT_EQ(p.GetComporLider()->aviso.marca, 1);
        EXPECT_EQ(ConAviso(4), (std::vector<uint32_t>{1, 2}));
        EXPECT_FLOAT_EQ(p.GetPosReaccion().x, cuerpo.pos[0]);

        // Seen again once back on the route, the same body is a lesser kind.
        p.SetEstado(EPAT_PATRULLANDO);
        p.percepcion.SetNivel(0);
        Ve(p, cuerpo);
        p.Update();
        EXPECT_EQ(p.GetEstimulo().tipo, c.segundo);
        EXPECT_EQ(p.percepcion.GetNivel(), uint32_t(c.nivelSegundo));

        Terminan(p, false);
        p.Update();
        EXPECT_EQ(p.GetEstado(), 12);
        EXPECT_EQ(p.GetComporLider()->aviso.tipo, 24);
        EXPECT_EQ(p.GetComporLider()->aviso.dato, EntePatrulla::TiempoReaccion("TPAT_CADAVER"));
        Terminan(p, false);
        p.Update();
        EXPECT_EQ(p.GetEstado(), 13);
        EXPECT_EQ(p.GetComporLider()->aviso.tipo, 13);
        EXPECT_TRUE(p.percepcion.IsConocido(&cuerpo));
        EXPECT_EQ(p.percepcion.GetNivel(), 20u);
        Terminan(p, false);
        p.Update();
        EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
        EXPECT_EQ(p.percepcion.GetNivel(), 0u);
        p.Release();
    }
}

TEST_F(Patrulla, ElTercerSenueloEsElUltimoYSoloEnElSePateaSiNoSeMovio) {
    ConParametros pg;
    ASSERT_TRUE(pg.ok);
    for (bool movido : {false, true}) {
        SCOPED_TRACE(movido);
        ASSERT_EQ(Carga(std::string(".TOKEN PS") + (movido ? "M" : "Q") +
                        " .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"),
                  0);
        p.SetEstado(EPAT_PATRULLANDO);
        Bicho senuelo;
        for (uint32_t vez = 1; vez <= 3; vez++) {
            SCOPED_TRACE(vez);
            // A new place each time: a decoy handled is discarded for a while.
            JuntoA(senuelo, p.GetMiembro(0), 20.0f * float(vez), 10, true);
            Oye(p, 6, &senuelo);
            p.Update();
            ASSERT_EQ(p.GetEstado(), EPAT_SENUELO_IR);
            EXPECT_EQ(p.GetContadorReacciones(), vez);
            EXPECT_EQ(p.percepcion.IsAdmisible(44), vez < 3);
            EXPECT_EQ(p.GetComporLider()->aviso.tipo, 5);
            Terminan(p, true);
            p.Update();
            EXPECT_EQ(p.GetComporLider()->aviso.tipo, 24);
            EXPECT_EQ(p.GetComporLider()->aviso.dato, EntePatrulla::TiempoReaccion("TPAT_SENUELO"));
            Terminan(p, false);
            p.Update();
            EXPECT_EQ(p.GetEstado(), EPAT_SENUELO_BUSCAR);
            EXPECT_EQ(p.GetComporLider()->aviso.tipo, 25);
            if (vez == 3 && movido) senuelo.pos[0] += 6.0f;
            Terminan(p, false);
            p.Update();
            if (vez == 3 && movido) {
                EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
                EXPECT_NE(p.GetComporLider()->aviso.tipo, 26);
                break;
            }
            EXPECT_EQ(p.GetEstado(), 31);
            EXPECT_EQ(p.GetComporLider()->aviso.tipo, vez < 3 ? 16 : 26);
            Terminan(p, false);
            p.Update();
            EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
        }
        // From the third on, a decoy starts nothing.
        p.percepcion.SetNivel(0);
        JuntoA(senuelo, p.GetMiembro(0), 150, 10, true);
        Oye(p, 6, &senuelo);
        p.Update();
        EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
        p.Release();
    }
}

TEST_F(Patrulla, UnGolpeCuyoPasoFallaEsperaIgualYSeDescarta) {
    ConParametros pg;
    ASSERT_TRUE(pg.ok);
    ASSERT_EQ(Carga(".TOKEN PG .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    p.SetEstado(EPAT_PATRULLANDO);
    Bicho pared;
    JuntoA(pared, p.GetMiembro(0), 80, 0, true);
    Oye(p, 14, &pared);
    p.Update();
    ASSERT_EQ(p.GetEstado(), EPAT_GOLPE_MIRAR);
    EXPECT_EQ(ConAviso(12), (std::vector<uint32_t>{0, 1, 2}));
    // The last in the column is not done yet: the state waits even with the others done.
    Terminan(p, false, ComporPatrullero::kFallido);
    p.Update();
    EXPECT_EQ(p.GetEstado(), EPAT_GOLPE_MIRAR);
    for (uint32_t i = 1; i < p.GetNumMiembros(); i++) p.GetComporMiembro(i)->flags |= ComporPatrullero::kHecho;
    p.Update();
    EXPECT_EQ(p.GetEstado(), 21);
    EXPECT_EQ(p.GetComporLider()->aviso.tipo, 24);
    EXPECT_EQ(p.GetComporLider()->aviso.dato, EntePatrulla::TiempoReaccion("TPAT_GOLPE_PARED"));
    EXPECT_EQ(p.percepcion.GetNumDescartados(), 1u);
    Terminan(p, false);
    p.Update();
    EXPECT_EQ(p.GetEstado(), 23);
    EXPECT_EQ(p.GetComporLider()->aviso.tipo, 10);
    Terminan(p, false);
    p.Update();
    EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
}

TEST_F(Patrulla, UnSenueloQueDesapareceDevuelveLaPatrullaASuRuta) {
    ASSERT_EQ(Carga(".TOKEN PD .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    p.SetEstado(EPAT_PATRULLANDO);
    auto* senuelo = new Bicho;
    JuntoA(*senuelo, p.GetMiembro(0), 40, 0, true);
    Oye(p, 6, senuelo);
    p.Update();
    ASSERT_EQ(p.GetEstado(), EPAT_SENUELO_IR);
    delete senuelo;
    p.Update();
    EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
}

TEST_F(Patrulla, UnEventoDeRutaAjenoSeTiraYSeTomaElSiguienteEnLaMismaLlamada) {
    ASSERT_EQ(Carga(".TOKEN PE .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    p.SetEstado(EPAT_PATRULLANDO);
    Bicho pared;
    JuntoA(pared, p.GetMiembro(0), 80, 0, true);
    p.percepcion.RecibeMensaje(50, 0x41424344);
    Oye(p, 14, &pared);
    p.Update();
    EXPECT_EQ(p.GetEstado(), EPAT_GOLPE_MIRAR);
    EXPECT_EQ(p.GetEstimulo().tipo, 32);
}

// A soldier back during an alert takes the patrol straight into it, handing out the known targets;
// back otherwise, the patrol forgets its stimulus and walks its route.
TEST_F(Patrulla, QuienVuelveEnAlertaEntraEnLaAlertaYSiNoVaALaRuta) {
    ASSERT_EQ(Carga(".TOKEN PR .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    Bicho* soldado = p.GetMiembro(2);
    for (bool alerta : {true, false}) {
        SCOPED_TRACE(alerta);
        p.SetEstado(EPAT_CORRER_POS);
        p.percepcion.SetNivel(20);
        p.SacaMiembro(soldado);
        ASSERT_EQ(p.GetNumMiembros(), 2u);
        OlvidaAvisos();
        Bicho t;
        JuntoA(t, p.GetMiembro(0), 30, 0, true);
        AnadeObjetivo(p, t);
        if (alerta)
            p.ReincorporaMiembroAlerta(soldado);
        else
            p.ReincorporaMiembro(soldado);
        EXPECT_EQ(p.GetNumMiembros(), 3u);
        EXPECT_EQ(p.GetEstado(), alerta ? EPAT_ALERTA : EPAT_PATRULLANDO);
        EXPECT_EQ(ConAviso(21).size(), alerta ? 1u : 0u);
        // No stimulus is current: both forms lower the level to let every kind in.
        EXPECT_EQ(p.percepcion.GetNivel(), 0u);
        p.percepcion.GetObjetivosConocidos().clear();
    }
}

// A route event the patrol listens for puts it on the route of that code, which it then walks; one
// it does not listen for changes nothing.
TEST_F(Patrulla, UnEventoDeRutaLlevaALaRutaDeEseCodigo) {
    ASSERT_EQ(Carga(".TOKEN PV .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 1 .EVENTOSRUTA ( ALFA ) .PATRULLAJE [ .RECPATRULLA [ "
                    ".RUTA_POR_DEFECTO UNA .RUTAS ( [ .NOMBRE UNA .TIPO LOOP .ESCALAS ( ( ESPERAR [ .TIEMPO 900 ] ) "
                    ") ] [ .NOMBRE ALFA .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 40 60 0 ) .ESC A ] ) ) ] ) ] ]"),
              0);
    p.Update();
    p.IniciaPasoRuta();
    ASSERT_EQ(p.GetEstado(), 43);
    for (const char* codigo : {"BETA", "ALFA"}) {
        SCOPED_TRACE(codigo);
        p.NotifyEvento(50, intptr_t(CodigoTextoRuta(codigo)));
        p.Update();
        const bool escucha = std::string(codigo) == "ALFA";
        EXPECT_EQ(p.GetEstado(), escucha ? 42 : 43);
        ASSERT_NE(p.GetCursorRuta().ruta, nullptr);
        EXPECT_STREQ(p.GetCursorRuta().ruta->nombre, escucha ? "ALFA" : "UNA");
    }
}

// Once the alert is over the patrol's alarm lasts twice TIEMPO_PARA_LA_CALMA on normal and never
// drops on hard.
TEST_F(Patrulla, LaAlarmaDuraElDobleDeLaCalmaEnNormalYSiempreEnDificil) {
    ConParametros pg;
    ASSERT_TRUE(pg.ok);
    const int32_t calma = pg.parametros.GetParametroInt("TIEMPO_PARA_LA_CALMA", 0);
    ASSERT_GT(calma, 0);
    const int32_t dificultad = GetEstadoPartida().dificultad;
    int n = 0;
    for (int32_t d : {1, 2}) {
        SCOPED_TRACE(d);
        GetEstadoPartida().dificultad = d;
        ASSERT_EQ(
            Carga(".TOKEN PL" + std::to_string(n++) + " .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 )"),
            0);
        p.SetEstado(EPAT_PERSECUCION);
        p.Update();
        ASSERT_TRUE(p.IsAlarma());
        p.SetEstado(EPAT_PATRULLANDO);
        int ticks = 0;
        while (p.IsAlarma() && ticks < 4 * calma) {
            p.Update();
            ticks++;
        }
        if (d == 1)
            EXPECT_EQ(ticks, 2 * calma);
        else
            EXPECT_TRUE(p.IsAlarma());
        p.Release();
    }
    GetEstadoPartida().dificultad = dificultad;
}

// An intruder seen far off without an alarm makes the patrol hold its breath: the sight lines blink
// in the last ticks and, unless everybody is done first, the alert starts when the wait runs out.
TEST_F(Patrulla, UnIntrusoLejanoHaceEsperarYLuegoDaLaAlerta) {
    ConParametros pg;
    ASSERT_TRUE(pg.ok);
    const int32_t dificultad = GetEstadoPartida().dificultad;
    GetEstadoPartida().dificultad = 0;
    const int32_t espera = pg.parametros.GetParametroInt("TICKS_ESPERA_VISTA_MODO_FACIL", 0);
    ASSERT_GT(espera, 14);
    ASSERT_EQ(Carga(".TOKEN PW .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 1 .ESC A .XYZ ( 200 100 0 ) .ANGULO 180"), 0);
    GetEstadoPartida().dificultad = dificultad;
    p.SetEstado(EPAT_PATRULLANDO);
    Bicho intruso;
    JuntoA(intruso, p.GetMiembro(0), 400, 0, true);
    intruso.flagsVisibilidad = 0x2;
    intruso.bandoOriginal = BANDO_ALIADO;
    Ve(p, intruso);
    p.Update();
    ASSERT_EQ(p.GetEstado(), EPAT_ESPERA_VISTA);
    EXPECT_EQ(p.GetEstimulo().tipo, 46);
    Vista* v = p.GetLider()->GetVistaActiva();
    uint8_t color[3] = {};
    for (int32_t cuenta = 1; cuenta <= espera; cuenta++) {
        for (uint32_t i = 0; i < p.GetNumMiembros(); i++) p.GetComporMiembro(i)->flags = 0;
        // Seen again, the same intruder does not start the wait over.
        Ve(p, intruso);
        p.Update();
        EXPECT_EQ(p.GetContadorEspera(), cuenta < espera ? cuenta : espera);
        if (v && (espera - cuenta == 12 || espera - cuenta == 6)) {
            v->GetFlags(color);
            EXPECT_EQ(color[2] == 129, espera - cuenta == 12) << cuenta;
        }
        if (cuenta < espera) {
            EXPECT_EQ(p.GetEstado(), EPAT_ESPERA_VISTA) << cuenta;
        }
    }
    EXPECT_EQ(p.GetEstado(), EPAT_ALERTA);
}

// A patrol that arrests answers for its call zone from its start, leaves it when no soldier is
// left, answers again when one rejoins, and leaves it for good when it is released.
TEST_F(Patrulla, ConDetieneAtiendeSuZonaDeLlamada) {
    DocumentoMsb* d = g_ParserMsb->ParseTexto("[ .ZONAS ( [ .NOMBRE OTRA .LISTA_MAPZON ( [ .ESC A .ZON PLATAFORMA ] ) ]"
                                              "  [ .NOMBRE MUELLE .LISTA_MAPZON ( [ .ESC A .ZON MUELLE ] ) ] ) ]",
                                              nullptr);
    ASSERT_NE(d, nullptr);
    docs.push_back(d);
    Mision mision;
    ASSERT_EQ(mision.Load(d->GetRaiz()), 0);
    ASSERT_EQ(mision.GetZonas()->GetNumZonas(), 2u);
    mundo.mision = &mision;
    ListaEnlazada<Referenciable*>* muelle = mision.GetZonas()->GetListaZona(1);
    const struct {
        const char* cuerpo;
        int32_t indice;
    } casos[] = {
        {".DETIENE 1 .ZONADELLAMADA muelle", 1},
        {".ZONADELLAMADA MUELLE", -1},
        {".DETIENE 1 .ZONADELLAMADA NINGUNA", -1},
        {".DETIENE 1", -1},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        ASSERT_EQ(Carga(".TOKEN PZ" + std::to_string(n++) + " .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 1 .ESC A " + c.cuerpo), 0);
        p.Arranca();
        EXPECT_EQ(p.GetIndiceZona(), c.indice);
        EXPECT_EQ(muelle->GetNumElementos(), c.indice == 1 ? 1 : 0);
        EXPECT_EQ(mision.GetZonas()->GetListaZona(0)->GetNumElementos(), 0);
        p.Release();
        EXPECT_EQ(muelle->GetNumElementos(), 0) << "a released patrol stays listed";
    }

    ASSERT_EQ(Carga(".TOKEN PZ .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 1 .ESC A .DETIENE 1 .ZONADELLAMADA MUELLE"), 0);
    p.Arranca();
    ASSERT_EQ(muelle->GetNumElementos(), 1);
    Bicho* sargento = p.GetMiembro(0);
    Bicho* soldado = p.GetMiembro(1);
    p.SacaMiembro(soldado);
    EXPECT_EQ(muelle->GetNumElementos(), 1);
    p.SacaMiembro(sargento);
    EXPECT_EQ(p.GetEstado(), EPAT_DISUELTA);
    EXPECT_EQ(muelle->GetNumElementos(), 0);
    p.ReincorporaMiembro(soldado);
    EXPECT_EQ(muelle->GetNumElementos(), 1);
    EXPECT_TRUE(muelle->Contiene(&p));
    p.ReincorporaMiembro(sargento);
    EXPECT_EQ(muelle->GetNumElementos(), 1) << "only a disbanded patrol joins again";
    p.Release();
    EXPECT_EQ(muelle->GetNumElementos(), 0);
    mundo.mision = nullptr;
}

// A soldier's warning to the call zone (224) of an enemy he aims at: a patrol about its round keeps
// it and takes the enemy as seen; one busy with another enemy hands it on with its leader; one busy
// with that very enemy keeps it.
TEST_F(Patrulla, ElAvisoDeSuZonaLeDaElEnemigoOLoPasaSiEstaOcupada) {
    ASSERT_EQ(Carga(".TOKEN PA .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 1 .ESC A .DETIENE 1"), 0);
    p.Arranca();
    PoligonoSuelo suelo;
    Bicho intruso{"INTRUSO1"};
    intruso.flagsVisibilidad = 0x2;
    intruso.bando = intruso.bandoOriginal = BANDO_ALIADO;
    intruso.poligono = &suelo;
    // Beside the sergeant, so the patrol takes him as an intruder close by.
    ASSERT_NE(p.GetLider(), nullptr);
    intruso.escenario = p.GetLider()->escenario;
    intruso.pos[0] = p.GetLider()->pos[0] + 10, intruso.pos[1] = p.GetLider()->pos[1];
    intruso.pos[2] = p.GetLider()->pos[2];
    auto avisa = [&] {
        AvisoZona aviso;
        aviso.enemigo = &intruso;
        p.NotifyEvento(AvisoZona::kEvento, intptr_t(&aviso));
        return aviso.respuesta;
    };
    auto sobreIntruso = [&] {
        size_t n = 0;
        for (const EstimuloPatrulla& e : p.percepcion.GetCola()) n += e.GetBicho() == &intruso;
        return n;
    };
    const struct {
        const char* nombre;
        int32_t estado;
        bool conocido;
        bool pasa; // hands it on with the leader
    } casos[] = {
        {"on its round", EPAT_PATRULLANDO, false, false},
        {"chasing another", EPAT_PERSECUCION, false, true},
        {"chasing him", EPAT_PERSECUCION, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        p.percepcion.Vacia();
        p.SetEstado(c.estado);
        if (c.conocido) p.percepcion.AnadeConocido(&intruso);
        EXPECT_EQ(avisa(), c.pasa ? p.GetLider() : nullptr);
        EXPECT_EQ(sobreIntruso(), c.pasa || c.conocido ? 0u : 1u);
    }
    // A warning naming nobody changes nothing.
    p.percepcion.Vacia();
    p.SetEstado(EPAT_PATRULLANDO);
    const size_t antes = p.percepcion.GetCola().size();
    AvisoZona vacio;
    p.NotifyEvento(AvisoZona::kEvento, intptr_t(&vacio));
    EXPECT_EQ(vacio.respuesta, nullptr);
    EXPECT_EQ(p.percepcion.GetCola().size(), antes);
}
