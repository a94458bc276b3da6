// The demo world's map managers: the disguise points, lost zone and per-scenario tables the mission
// reader makes, their ticks, and what a saved game keeps of them or reads again from the mission.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Efectos/Rastro.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ListaRastros.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPuerto.h"
#include "comun/Proceso.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> GrabaMundoGestores(Mundo& m) {
    StreamGrabacionEscritura w(4096, 4096);
    EXPECT_EQ(m.SerializaPartida(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

std::vector<float> XDisimulo(const PuntosHuidaDisimulo& p) {
    std::vector<float> x;
    for (const PuntoDisimulo& q : p.GetPuntos()) x.push_back(q.pos[0]);
    return x;
}

} // namespace

TEST_F(MundoPuerto, GestoresDelMapaLeidosDeLaMision) {
    GestoresMapa& g = *mundo.gestoresMapa;
    ASSERT_NE(g.puntosDisimulo, nullptr);
    EXPECT_EQ(XDisimulo(*g.puntosDisimulo), (std::vector<float>{150, 650, 1120}));
    for (const PuntoDisimulo& p : g.puntosDisimulo->GetPuntos()) EXPECT_NE(p.poligono, nullptr);

    // The walk's start on the quay lies in the lost zone MUELLE; the water beside it does not.
    ASSERT_NE(g.zonasPerdidas, nullptr);
    ASSERT_EQ(g.zonasPerdidas->GetNumZonas(), 1);
    EXPECT_EQ(g.zonasPerdidas->GetEntrada(0)->GetNumPuntos(), 2);
    const Sector* puerto1 = mundo.GetSector(uint32_t(mundo.FindIndiceEscenario("PUERTO1")));
    ASSERT_NE(puerto1, nullptr);
    int32_t numero = -1;
    EXPECT_TRUE(g.zonasPerdidas->FindZonaPoligono(puerto1->FindPoligonoZ(650, 150, 0), numero));
    EXPECT_EQ(numero, 0);
    numero = -1;
    EXPECT_FALSE(g.zonasPerdidas->FindZonaPoligono(puerto1->FindPoligonoZ(40, 240, -45), numero));
    EXPECT_EQ(numero, -1);

    // The tables cover every scenario; the first tick marks where the characters are.
    ASSERT_NE(g.mascaras, nullptr);
    ASSERT_NE(g.ruidos, nullptr);
    ASSERT_NE(g.rastros, nullptr);
    EXPECT_EQ(g.mascaras->GetNumElementos(), mundo.GetNumEscenarios());
    EXPECT_EQ(g.ruidos->GetNumElementos(), mundo.GetNumEscenarios());
    mundo.Actualiza();
    const Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    EXPECT_NE(g.mascaras->GetMascara(comando->escenario, 0), 0u);
}

// The world's traces reach the mission's list; a world without one takes none.
TEST_F(MundoPuerto, ElMundoDejaRastrosEnSuLista) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    ListaRastros& l = *mundo.gestoresMapa->rastros;
    const int32_t antes = l.GetNumRastros();
    Rastro* aqui = mundo.AddRastro(comando, 4);
    ASSERT_NE(aqui, nullptr);
    EXPECT_FLOAT_EQ(aqui->pos[0], comando->pos[0]);
    EXPECT_FLOAT_EQ(aqui->pos[1], comando->pos[1]);
    EXPECT_EQ(aqui->poligono, comando->poligono);
    const float p[3] = {1, 2, 3};
    Rastro* alli = mundo.AddRastro(nullptr, p, nullptr, 5, 6, 1);
    ASSERT_NE(alli, nullptr);
    EXPECT_EQ(l.GetNumRastros(), antes + 2);
    EXPECT_EQ(l.FindPorNombre(alli->nombre), alli);
    EXPECT_EQ(mundo.AddRastro(nullptr, 4), nullptr);

    Mundo vacio;
    EXPECT_EQ(vacio.AddRastro(comando, 4), nullptr);
    EXPECT_EQ(vacio.AddRastro(comando, p, nullptr, 0, 0, 1), nullptr);
}

TEST_F(MundoPuerto, LaPartidaGuardaRastrosYTablasYLeeOtraVezLoDemas) {
    GestoresMapa& g = *mundo.gestoresMapa;
    const float p[3] = {150, 300, 0};
    Rastro* r = g.rastros->Add(mundo.FindBicho("COMANDO"), p, nullptr, 3, 4, 2);
    ASSERT_NE(r, nullptr);
    const std::string nombre = r->nombre;
    mundo.Actualiza();
    EXPECT_EQ(r->vida, 1);
    g.puntosDisimulo->Rota();
    const std::vector<float> girados = XDisimulo(*g.puntosDisimulo);
    const std::vector<uint8_t> a = GrabaMundoGestores(mundo);

    // In place, without the mission's node: the lists the mission read made stay as they are.
    auto lector = Lector(a);
    ASSERT_EQ(mundo.SerializaPartida(0, lector.get()), 0) << lector->GetError();
    GestoresMapa& h = *mundo.gestoresMapa;
    ASSERT_NE(h.rastros, nullptr);
    Rastro* vuelto = h.rastros->FindPorNombre(nombre.c_str());
    ASSERT_NE(vuelto, nullptr);
    EXPECT_EQ(vuelto->vida, 1);
    ASSERT_NE(h.puntosDisimulo, nullptr);
    EXPECT_EQ(XDisimulo(*h.puntosDisimulo), girados);
    ASSERT_NE(h.zonasPerdidas, nullptr);
    EXPECT_EQ(GrabaMundoGestores(mundo), a);

    // Into a new world with the mission's node: the disguise points and lost zone are read again.
    auto* soldado = dynamic_cast<ComporAlemanScript*>(mundo.FindBicho("SOLDADO1")->GetComportamiento());
    ASSERT_NE(soldado, nullptr);
    soldado->LiberaComponentes();
    Mundo otro;
    std::strcpy(otro.rutaMision, mundo.rutaMision);
    g_Mundo = &otro;
    auto r2 = Lector(a);
    EXPECT_EQ(otro.CargaPartidaConContexto(mision->GetRaiz()->FindTag("MUNDO"), 0, r2.get()), 0) << r2->GetError();
    ASSERT_NE(otro.gestoresMapa, nullptr);
    GestoresMapa& o = *otro.gestoresMapa;
    ASSERT_NE(o.puntosDisimulo, nullptr);
    EXPECT_EQ(XDisimulo(*o.puntosDisimulo), (std::vector<float>{150, 650, 1120}));
    ASSERT_NE(o.zonasPerdidas, nullptr);
    EXPECT_EQ(o.zonasPerdidas->GetNumZonas(), 1);
    ASSERT_NE(o.mascaras, nullptr);
    EXPECT_EQ(o.mascaras->GetNumElementos(), g.mascaras->GetNumElementos());
    EXPECT_EQ(o.mascaras->GetMascara(0, 0), g.mascaras->GetMascara(0, 0));
    ASSERT_NE(o.rastros, nullptr);
    EXPECT_NE(o.rastros->FindPorNombre(nombre.c_str()), nullptr);
    otro.Vacia();
    g_Mundo = &mundo;
}

namespace {

// The small world of the saved-game fuzz target: two sectors whose files lie in its mission folder.
void PreparaMundoSemilla(Mundo& m) {
    std::strcpy(m.rutaMision, "DATA\\MISIONES\\FUZZ\\");
    m.tablaSectores = new TablaSectores;
    ASSERT_EQ(InstalaSectoresPrueba(*m.tablaSectores, {{1, 0, 4}, {1, 0, 4}}), 0);
    std::strcpy(m.tablaSectores->GetSector(0)->fichero, "DATA\\MISIONES\\FUZZ\\A.SEC");
    std::strcpy(m.tablaSectores->GetSector(1)->fichero, "DATA\\MISIONES\\FUZZ\\B.SEC");
}

} // namespace

// The saved-game fuzz target's seed of the map managers' blocks (bank, tables, traces) loads into
// its small world and saves again to the same bytes. KSTV_SEMILLA_MUNDO names a file to write the
// seed to anew when the saved form changes.
TEST(MundoGestoresMapa, LaSemillaDeFuzzCargaYSeGuardaIgual) {
    Mundo* anterior = g_Mundo;
    Mundo origen;
    g_Mundo = &origen;
    PreparaMundoSemilla(origen);
    origen.gestoresMapa = new GestoresMapa;
    GestoresMapa& g = *origen.gestoresMapa;
    g.bancoPosiciones = std::make_unique<BancoPosiciones>();
    ASSERT_EQ(g.bancoPosiciones->Load(nullptr), 0);
    g.mascaras = std::make_unique<TablaEscenarios>(TablaEscenarios::MASCARAS);
    g.ruidos = std::make_unique<TablaEscenarios>(TablaEscenarios::RUIDOS);
    ASSERT_EQ(g.mascaras->InitMascaras(2), 0);
    ASSERT_EQ(g.ruidos->InitRuidos(2), 0);
    Ruido ruido;
    ruido.poligono = origen.GetSector(1)->GetPoligono(0);
    g.ruidos->UpdateRuidos({&ruido});
    g.rastros = std::make_unique<ListaRastros>();
    ASSERT_EQ(g.rastros->Init(), 0);
    const float p[3] = {1, 2, 3};
    ASSERT_NE(g.rastros->Add(nullptr, p, origen.GetSector(0)->GetPoligono(0), 5, 6, 40), nullptr);
    StreamGrabacionEscritura w(4096, 4096);
    ASSERT_EQ(origen.SerializaPartida(1, &w), 0) << w.GetError();
    FicheroMemoria f;
    ASSERT_EQ(w.SaveBloque(&f), 0);
    if (const char* ruta = std::getenv("KSTV_SEMILLA_MUNDO")) {
        std::FILE* s = std::fopen(ruta, "wb");
        std::fwrite(f.Datos().data(), 1, f.Datos().size(), s);
        std::fclose(s);
    }
    origen.Vacia();

    const std::string leido = LeeFichero(std::string(KSTV_DIR_TESTS) + "/fuzz/semillas/mundo_partida/gestores_mapa");
    EXPECT_EQ(std::vector<uint8_t>(leido.begin(), leido.end()), f.Datos()) << "the seed is the world saved above";
    FicheroMemoria semilla(std::vector<uint8_t>(leido.begin(), leido.end()));
    StreamGrabacionLectura r;
    ASSERT_EQ(r.LoadBloque(&semilla), 0);
    Mundo cargado;
    g_Mundo = &cargado;
    PreparaMundoSemilla(cargado);
    ASSERT_EQ(cargado.CargaPartidaConContexto(nullptr, 0, &r), 0) << r.GetError();
    ASSERT_NE(cargado.gestoresMapa, nullptr);
    ASSERT_NE(cargado.gestoresMapa->ruidos, nullptr);
    EXPECT_EQ(cargado.gestoresMapa->ruidos->GetRuido(1), 1);
    ASSERT_NE(cargado.gestoresMapa->rastros, nullptr);
    EXPECT_EQ(cargado.gestoresMapa->rastros->GetNumRastros(), 1);
    StreamGrabacionEscritura w2(4096, 4096);
    ASSERT_EQ(cargado.SerializaPartida(1, &w2), 0) << w2.GetError();
    EXPECT_EQ(BytesEscritos(w2), BytesEscritos(w));
    cargado.Vacia();
    g_Mundo = anterior;
}
