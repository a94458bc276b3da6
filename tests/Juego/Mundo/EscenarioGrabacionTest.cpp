// Scenario records and the scenario manager in saved games: currents, pending blocks, byte-exact
// round trips and damaged saves.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/Opciones.h"
#include "Sonido/AmbienteTormenta.h"
#include "utils/UtilesMotor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A scenario description with nearly all its optional blocks filled, so a save of it has real
// contents in its lists and sub-records. Its names lean on the fixture: zones PLAYA and MUELLE are
// added to sector 0 in SetUp, and FARO is the second scenario that Carga appends. The second river
// line is left empty on purpose of coverage: an entry without points has to survive the round trip
// too.
const char* const kRico =
    "[ .NOMBRE PUERTO .TIPO \"3D\" .ZOOM_BASE 2 .FRIO 1 .LLOVIENDO 1 .PRIMER_TICK_LLUVIA 40 .MUSICA MAR "
    ".COLOR_FONDO ( 10 20 30 ) .COLORVISTAALEMANCERCA ( 1 2 3 ) .POSGIRO ( 1 2 3 ) .CAMARAS ( 1 2 ) "
    ".ZONASBUCEO ( [ .ZONA PLAYA .DESTINO FARO ] ) .ZONAS_SOMBRA_ALTERNATIVA ( MUELLE ) "
    ".ZONAS_CAMARA_AUTOMATICA ( [ .ZONA PLAYA .POS ( 4 5 6 ) ] ) "
    ".SPEEDAGUA ( [ .MALLA OLA .VISTA 1 .SPEED ( 2 3 ) ] ) "
    ".CONTORNOS ( [ .VISTA 2 .POLY ( ( 0 0 ) ( 9 0 ) ( 0 9 ) ) ] ) "
    ".ADICIONALES ( [ .ESCENARIO FARO .ANGULOS_VISIBLE ( -90 45 ) .RANGO_ZETAS ( 1 2 ) "
    "  .ZONASELECCION ( [ .VISTA 1 .POLY ( ( 0 0 ) ( 1 0 ) ( 0 1 ) ) ] ) .ZONA_SELECCION_DETERMINA_VISIBILIDAD 1 ] ) "
    ".IDS_CAMBIOS_YUV_NO_AFECTAN_AGUA ( 5 6 ) .ESCENARIOS_RESONANTES ( FARO ) "
    ".RIVER_LINES ( [ .POINTS ( ( 0 0 0 ) ( 10 0 0 ) ) ] [ ] ) "
    ".CONTROLADOR_LIMITES_3D [ .PIVOTADO3D [ .TIPO POLILINEA .PUNTOS ( ( 0 0 0 ) ( 5 5 5 ) ) ] "
    "  .CAJA_ZOOM_MAXIMO_3D ( ( 0 0 0 ) ( 1 1 1 ) ) ] "
    ".DESACTIVA_BLOQUES ( PUERTA ) .BLOQUES_SIN_ZBUFFER ( CRISTAL ) "
    ".LINEAS_DE_ROCE ( [ .POS0 ( 0 0 0 ) .POS1 ( 30 0 0 ) .GIRO_PERMITIDO CLOCK ] ) "
    ".CORRESPONDENCIA [ .TIPO PUNTUAL .PUNTO ( 7 8 9 ) ] ]";

// Gives a test a world of its own with two sectors and a scenario manager, reached through the
// same globals the engine code reads. Tests load a description with Carga, turn a record or the
// whole manager into bytes with Graba, and read those bytes back with Lector.
class GrabacionEscenario : public PruebaNodosMsb {
protected:
    // The globals are swapped before the sectors and zones are built, and the old pointers kept
    // for TearDown. Zone room is reserved for exactly the two names added, so a third zone needs a
    // larger ReservaZonas.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        anteriores = g_Opciones;
        g_Mundo = &mundo;
        g_Opciones = &opciones;
        opciones.cargaDinamica = false;
        ASSERT_EQ(InstalaSectoresPrueba(tabla, {{3, 0, 4}, {1, 0, 4}}), 0);
        mundo.tablaSectores = &tabla;
        mundo.gestorEscenarios = &gestor;
        Sector& s = *tabla.GetSector(0);
        ASSERT_EQ(s.ReservaZonas(2), 0);
        s.AddZona("PLAYA");
        s.AddZona("MUELLE");
        ASSERT_EQ(s.ConstruyeRejilla(), 0);
        // The sector takes the name of the first scenario in the descriptions below, PUERTO.
        std::snprintf(s.nombre, sizeof s.nombre, "PUERTO");
    }
    // The manager is emptied while g_Mundo and g_Opciones still point at this fixture's objects;
    // the previous globals come back only afterwards.
    void TearDown() override {
        gestor.Vacia();
        g_Mundo = anterior;
        g_Opciones = anteriores;
        PruebaNodosMsb::TearDown();
    }
    // Loads two scenarios: index 0 is the given description and index 1 a bare FARO, which kRico
    // refers to by name. The tests rely on these two indices. It returns void because the ASSERT
    // macros need that.
    void Carga(const char* primero) {
        std::string t = std::string("( ") + primero + " [ .NOMBRE FARO .TIPO \"3D\" ] )";
        NodoMsb* l = Nodo(t.c_str());
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(gestor.Load(l, nullptr, "DATA\\MISIONES\\PUERTO\\", 0, nullptr), 0);
        ASSERT_FALSE(gestor.GetEscenario(0)->HuboFallo());
    }
    // Serializa takes 1 to write and 0 to read, and returns 0 on success. The check is an EXPECT
    // since a function that returns a value cannot hold a fatal assertion.
    static std::vector<uint8_t> Graba(Escenario& e) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(e.Serializa(1, w), 0);
        return BytesEscritos(w);
    }
    // The same for the whole manager, whose block holds both scenarios instead of one record.
    static std::vector<uint8_t> Graba(GestorEscenarios& g) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(g.Serializa(1, w), 0);
        return BytesEscritos(w);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Opciones opciones;
    Opciones* anteriores = nullptr;
    TablaSectores tabla;
    GestorEscenarios gestor;
};

// Follows two currents through the save, where angle and strength take a byte apiece, and back
// into the polygon's packed field. The currents live in the sector's polygons, so the load is
// checked there and not in the record.
TEST_F(GrabacionEscenario, CorrientesComoDireccionYFuerzaEnUnByteCadaUna) {
    Carga("[ .NOMBRE PUERTO .TIPO \"3D\" ]");
    Sector& s = *tabla.GetSector(0);
    PoligonoSuelo &a = *s.GetPoligono(0), &b = *s.GetPoligono(2);
    a.tipoSuelo = 2;
    b.tipoSuelo = 4;
    a.SetCorriente(2, AnguloDeGrados(45) / 2);        // 22.5 degrees
    // The negative angle wraps in unsigned arithmetic, so -90 degrees is held as 270.
    b.SetCorriente(1, uint32_t(-int64_t(ANGULO_90))); // -90 degrees
    Escenario& e = *gestor.GetEscenario(0);
    std::vector<uint8_t> bytes = Graba(e);
    // The tail ends with the currents of the two water polygons and the ambience's presence word.
    ASSERT_GE(bytes.size(), 8u);
    // The last eight bytes are two pairs of angle and strength plus the four-byte presence word.
    // Angles are in 256ths of a turn: 22.5 / 360 * 256 = 16 and 270 / 360 * 256 = 192. Strengths
    // are in sixteenths: 2 gives 32 and 1 gives 16.
    const uint8_t* c = bytes.data() + bytes.size() - 8;
    EXPECT_EQ(c[0], 16);
    EXPECT_EQ(c[1], 32);
    EXPECT_EQ(c[2], 192);
    EXPECT_EQ(c[3], 16);

    // Cleared first, so that the values checked below can only have come from the load.
    a.corriente = b.corriente = 0;
    auto r = Lector(bytes);
    Escenario leido;
    ASSERT_EQ(leido.Serializa(0, *r), 0);
    float x, y;
    a.GetCorriente(x, y);
    EXPECT_NEAR(std::hypot(x, y), 2, 1e-5);
    EXPECT_NEAR(std::atan2(y, x) * 180 / 3.14159265358979, 22.5, 1e-4);
    // In the polygon the low six bits hold the angle in 64ths of a turn, 270 / 360 * 64 = 48, and
    // the bits above them the strength.
    EXPECT_EQ(b.corriente & 63, 48); // 270 degrees
    EXPECT_EQ(b.corriente >> 6, 1);
}

// Saves, loads into a fresh record and saves again. Equal bytes cover the saved fields without
// naming them, but cannot show a field that is missing from the save, hence the separate checks on
// single values.
TEST_F(GrabacionEscenario, GrabarCargarYGrabarDaLosMismosBytes) {
    Carga(kRico);
    Escenario& e = *gestor.GetEscenario(0);
    e.ResuelveResonantes();
    // No block of this name is at hand, so the request waits in the pending list. With PUERTA to
    // hide and CRISTAL to draw without z-buffer from the description, each of the three lists
    // holds one name.
    e.MuestraBloque("TEJADO");
    ASSERT_EQ(e.pendientesMostrar.size(), 1u);
    ASSERT_EQ(e.pendientesOcultar.size(), 1u);
    ASSERT_EQ(e.pendientesSinZ.size(), 1u);
    ASSERT_NE(e.ambiente, nullptr);
    std::vector<uint8_t> bytes = Graba(e);

    auto r = Lector(bytes);
    Escenario leido;
    ASSERT_EQ(leido.Serializa(0, *r), 0) << r->GetError();
    EXPECT_EQ(Graba(leido), bytes);
    EXPECT_EQ(leido.nombre, "PUERTO");
    EXPECT_EQ(leido.musica, std::string("MAR"));
    // FARO was resolved from its name to index 1 before saving, and the index comes back.
    EXPECT_EQ(leido.resonantes.at(0).escenario, 1);
    EXPECT_EQ(leido.adicionales.at(0).restriccion->angulo0, uint32_t(-int64_t(ANGULO_90)));
    EXPECT_EQ(leido.lineasRoce.at(0).giroPermitido, LineaRoce::GIRO_HORARIO);
    EXPECT_EQ(leido.limites->pivote->puntos.size(), 2u);
    // Pending shows and hides survive; the no-z-buffer names do not.
    ASSERT_EQ(leido.pendientesMostrar.size(), 1u);
    EXPECT_STREQ(leido.pendientesMostrar[0].data(), "TEJADO");
    EXPECT_STREQ(leido.pendientesOcultar.at(0).data(), "PUERTA");
    EXPECT_TRUE(leido.pendientesSinZ.empty());
    ASSERT_NE(leido.escena, nullptr);
    EXPECT_EQ(leido.estadoGraficos[Escenario::GR_CARGADO], 0);

    // The manager's block round-trips byte for byte too.
    std::vector<uint8_t> todo = Graba(gestor);
    GestorEscenarios otro;
    // The world has to point at the manager being loaded, as the load links scenarios and scenes
    // with one another.
    mundo.gestorEscenarios = &otro;
    auto r2 = Lector(todo);
    ASSERT_EQ(otro.Serializa(0, *r2), 0) << r2->GetError();
    EXPECT_EQ(otro.GetNumEscenarios(), 2);
    EXPECT_EQ(Graba(otro), todo);
    // The loaded scene shows the additional scenario's new scene through the link again.
    GEEscena* puerto = otro.GetEscenario(0)->escena.get();
    ASSERT_NE(puerto, nullptr);
    ASSERT_EQ(puerto->enlazadas.GetNumElementos(), 1);
    // The link must lead to the objects of the new manager: scenario 1's scene and the link owned
    // by scenario 0's first additional, not those of the manager that was saved.
    const EscenaEnlazada* enlazada = ListaEnlazada<EscenaEnlazada*>::GetElemento(puerto->enlazadas.GetPrimerNodo());
    EXPECT_EQ(enlazada->escena, otro.GetEscenario(1)->escena.get());
    EXPECT_EQ(enlazada->enlace, otro.GetEscenario(0)->adicionales.at(0).enlace.get());
    // otro dies at the end of this test while the world lives on in the fixture, so the pointer
    // goes back to the fixture's manager.
    mundo.gestorEscenarios = &gestor;
}

// Takes a save before and after changing the state that drawing leaves in a record; the two must
// match byte for byte, so that a save does not depend on what has been on screen.
TEST_F(GrabacionEscenario, LoDibujadoNoEntraEnLaPartida) {
    Carga(kRico);
    Escenario& e = *gestor.GetEscenario(0);
    const std::vector<uint8_t> sinDibujar = Graba(e);
    // What frames leave behind: seen, background loaded and kept, viewpoints shown.
    e.estadoGraficos[Escenario::GR_VISTO] = 1;
    e.estadoGraficos[Escenario::GR_VISTO2] = 1;
    e.estadoGraficos[Escenario::GR_CARGADO] = 1;
    // Set to the opposite of what a restored record starts with, which is 1 as checked below.
    e.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE] = 0;
    e.contadorRetencion = 50;
    e.retenciones = 2;
    e.mascaraVolumenes = 0x5;
    const std::vector<uint8_t> dibujada = Graba(e);
    EXPECT_EQ(dibujada, sinDibujar);

    // The restored 3D background starts as a new mission's: not loaded, let go when unseen.
    auto r = Lector(dibujada);
    Escenario leido;
    ASSERT_EQ(leido.Serializa(0, *r), 0) << r->GetError();
    EXPECT_EQ(leido.estadoGraficos[Escenario::GR_CARGADO], 0);
    EXPECT_EQ(leido.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE], 1);
    EXPECT_EQ(leido.contadorRetencion, 0);
    EXPECT_EQ(leido.retenciones, 0);
}

// The shadow light switches are absent from the save, so a load has to leave those of the target
// record alone. That is why this test loads over the same record instead of a fresh one.
TEST_F(GrabacionEscenario, LasLucesDeSombraNoSeGrabanYSeQuedanAlCargar) {
    Carga(kRico);
    Escenario& e = *gestor.GetEscenario(0);
    const std::vector<uint8_t> sinLuces = Graba(e);
    // With these two entries set, IsSombraConLuz holds for both of its arguments; entry 0 stays
    // clear as a control.
    e.lucesSombra[1] = e.lucesSombra[5] = 1;
    EXPECT_EQ(Graba(e), sinLuces);

    // A load over the mission's record keeps what its description gave.
    auto r = Lector(sinLuces);
    ASSERT_EQ(e.Serializa(0, *r), 0) << r->GetError();
    EXPECT_TRUE(e.IsSombraConLuz(false));
    EXPECT_TRUE(e.IsSombraConLuz(true));
    EXPECT_EQ(e.lucesSombra[0], 0);
}

// A record that was not initialised is saved as a single zero byte. Loading that byte over a
// filled record must empty it, not leave the old name and lines behind.
TEST_F(GrabacionEscenario, SinIniciarUnByte) {
    Escenario vacio;
    std::vector<uint8_t> bytes = Graba(vacio);
    ASSERT_EQ(bytes, std::vector<uint8_t>{0});
    Carga(kRico);
    Escenario& e = *gestor.GetEscenario(0);
    auto r = Lector(bytes);
    ASSERT_EQ(e.Serializa(0, *r), 0);
    EXPECT_EQ(e.iniciado, 0);
    EXPECT_TRUE(e.nombre.empty());
    EXPECT_TRUE(e.lineasRoce.empty());
}

// A load that fails must return 1 and leave the record uninitialised, whether the bytes run out or
// hold a value out of range.
TEST_F(GrabacionEscenario, GrabacionDanadaFallaYDejaElRegistroVacio) {
    Carga(kRico);
    Escenario& e = *gestor.GetEscenario(0);
    e.numCambiosAplicados = 1;
    // A recognisable value, so that its place in the bytes can be searched for below.
    e.cambiosAplicados[0] = 0x12345678;
    std::vector<uint8_t> bytes = Graba(e);
    // Cut short anywhere.
    for (size_t n = 1; n < bytes.size(); n += 7) {
        SCOPED_TRACE(n);
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        Escenario leido;
        EXPECT_EQ(leido.Serializa(0, *r), 1);
        EXPECT_EQ(leido.iniciado, 0);
        EXPECT_TRUE(leido.nombre.empty());
    }
    // Nine applied colour changes, a presence word of 2 and a huge count fail too.
    size_t cambios = 0;
    // Looks for 0x12345678 in little-endian order, 78 56 34 12. The count sits in the four bytes
    // before it, so the search starts at 4 to keep i - 4 from wrapping, and 0 means not found.
    for (size_t i = 4; i + 4 <= bytes.size(); i++)
        if (bytes[i] == 0x78 && bytes[i + 1] == 0x56 && bytes[i + 2] == 0x34 && bytes[i + 3] == 0x12) cambios = i - 4;
    ASSERT_GT(cambios, 0u);
    struct Caso {
        const char* que;
        size_t donde;
        uint8_t valor;
    };
    // The sums are offsets counted by hand through kRico's record: 147 for the presence word and
    // 146 for the top byte of the count in front of it, where 0x7F makes a count above two
    // billion. A change to the layout or to kRico's earlier fields moves them.
    const Caso casos[] = {
        {"nine colour changes", cambios, 9},
        {"presence word 2", 1 + 4 * 4 + 5 + 5 + 15 + 5 + 15 + 20 + 1 + 56 + 4 + 4, 2},
        {"additional count", 1 + 4 * 4 + 5 + 5 + 15 + 5 + 15 + 20 + 1 + 56 + 4 + 3, 0x7F},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // A new copy per case, so that one damaged byte alone accounts for the failure.
        std::vector<uint8_t> malo = bytes;
        malo[c.donde] = c.valor;
        auto r = Lector(malo);
        Escenario leido;
        EXPECT_EQ(leido.Serializa(0, *r), 1);
        EXPECT_EQ(leido.iniciado, 0);
    }
}

TEST_F(GrabacionEscenario, GestorConIndiceFueraDeRangoFalla) {
    Carga("[ .NOMBRE PUERTO .TIPO \"3D\" ]");
    // With two scenarios the valid indices are 0 and 1. Writing accepts the 7; it is the load that
    // has to refuse it and leave the manager empty.
    gestor.GetEscenario(1)->indice = 7;
    std::vector<uint8_t> bytes = Graba(gestor);
    GestorEscenarios otro;
    auto r = Lector(bytes);
    EXPECT_EQ(otro.Serializa(0, *r), 1);
    EXPECT_FALSE(otro.IsIniciado());
    EXPECT_EQ(otro.GetNumEscenarios(), 0);
}

// The first place of the four bytes of v in the bytes.
size_t Busca(const std::vector<uint8_t>& b, uint32_t v) {
    // Comparing i + 4 with the size, rather than subtracting from it, keeps the unsigned
    // arithmetic from wrapping on fewer than four bytes. A value not found gives the size, which
    // callers must test for.
    for (size_t i = 0; i + 4 <= b.size(); i++)
        if (b[i] == uint8_t(v) && b[i + 1] == uint8_t(v >> 8) && b[i + 2] == uint8_t(v >> 16) &&
            b[i + 3] == uint8_t(v >> 24))
            return i;
    return b.size();
}

// Overwrites four bytes in place without growing the vector, so en + 4 must not pass its end.
// memcpy copes with offsets that are not aligned.
void PonInt32(std::vector<uint8_t>& b, size_t en, int32_t v) { std::memcpy(b.data() + en, &v, 4); }

// Checks order, fields and remaining life of the footprints after a load, then lets the old and
// new scene age side by side.
TEST_F(GrabacionEscenario, LasHuellasDelSueloVuelvenEnSuOrdenYConSuVida) {
    Carga(kRico);
    Escenario& e = *gestor.GetEscenario(0);
    ASSERT_NE(e.escena, nullptr);
    GEFondoObjetos& f = e.escena->objetosFondo;
    ASSERT_EQ(f.AddPunto(Vec3{1, 2, 3}, 0x13572468u, 6, 150), 0);
    ASSERT_EQ(f.AddPunto(Vec3{-4, 5.5f, 6}, 7, 2, -1), 0);
    // Scorch sprites stay out of the save.
    f.AddSprite(Vec3{9, 9, 9}, nullptr, 500);
    const std::vector<uint8_t> bytes = Graba(e);

    auto r = Lector(bytes);
    Escenario leido;
    ASSERT_EQ(leido.Serializa(0, *r), 0) << r->GetError();
    ASSERT_NE(leido.escena, nullptr);
    GEFondoObjetos& g = leido.escena->objetosFondo;
    ASSERT_EQ(g.GetNumHuellas(), 2);
    EXPECT_EQ(g.GetNumSprites(), 0);
    const GEHuellaFondo& a = *g.GetHuella(0);
    const GEHuellaFondo& b = *g.GetHuella(1);
    EXPECT_EQ(a.pos.z, 3.0f);
    EXPECT_EQ(a.valor, 0x13572468u);
    EXPECT_EQ(a.clase, 6);
    EXPECT_EQ(a.vida, 150);
    EXPECT_EQ(b.pos.x, -4.0f);
    EXPECT_EQ(b.pos.y, 5.5f);
    EXPECT_EQ(b.clase, 2);
    EXPECT_EQ(b.vida, -1);
    EXPECT_EQ(Graba(leido), bytes);

    // Both fade alike: after 150 ticks only the lasting one is left, in both.
    f.Avanza(150);
    g.Avanza(150);
    EXPECT_EQ(g.GetNumHuellas(), 1);
    EXPECT_EQ(Graba(leido), Graba(e));
}

// Fills the scene to its limit, then damages the saved footprints in four ways. The first one's
// value serves as the mark to find them by.
TEST_F(GrabacionEscenario, HuellasDanadasFallan) {
    Carga(kRico);
    Escenario& e = *gestor.GetEscenario(0);
    GEFondoObjetos& f = e.escena->objetosFondo;
    for (int32_t i = 0; i < GEFondoObjetos::kMaxHuellas; i++)
        ASSERT_EQ(f.AddPunto(Vec3{float(i), 0, 0}, 0x13572468u + uint32_t(i), 4, 200), 0);
    const std::vector<uint8_t> bytes = Graba(e);
    const size_t primera = Busca(bytes, 0x13572468u);
    ASSERT_LT(primera, bytes.size());
    // A footprint takes 24 bytes: position 12, value 4, kind 4 and life 4. From the value, the
    // position starts 12 bytes back, the count lies 4 before that, and the kind follows 4 after.
    const size_t cuenta = primera - 12 - 4, clase = primera + 4;
    ASSERT_EQ(bytes[cuenta], uint8_t(GEFondoObjetos::kMaxHuellas & 0xFF));

    // One more than a scene keeps, with its 24 bytes there.
    std::vector<uint8_t> demasiadas = bytes;
    // The count is raised and the first footprint's 24 bytes are inserted again to match, so the
    // load fails on the limit and not for want of data.
    PonInt32(demasiadas, cuenta, GEFondoObjetos::kMaxHuellas + 1);
    demasiadas.insert(demasiadas.begin() + std::ptrdiff_t(primera - 12), bytes.begin() + std::ptrdiff_t(primera - 12),
                      bytes.begin() + std::ptrdiff_t(primera + 12));
    std::vector<uint8_t> impar = bytes, ocho = bytes, nan = bytes;
    PonInt32(impar, clase, 3);
    PonInt32(ocho, clase, 8);
    const float n = std::numeric_limits<float>::quiet_NaN();
    // Eight bytes before the value is the y of the position.
    std::memcpy(nan.data() + primera - 8, &n, 4);
    struct Caso {
        const char* que;
        const std::vector<uint8_t>* datos;
    };
    const Caso casos[] = {{"301 footprints", &demasiadas},
                          {"odd colour kind", &impar},
                          {"colour kind 8", &ocho},
                          {"position not a number", &nan}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto r = Lector(*c.datos);
        Escenario leido;
        EXPECT_EQ(leido.Serializa(0, *r), 1);
        EXPECT_EQ(leido.iniciado, 0);
        EXPECT_EQ(leido.escena, nullptr);
    }
    // The undamaged bytes load with the scene exactly full, which shows that the limit itself is
    // allowed and that the failures above come from the damage.
    auto r = Lector(bytes);
    Escenario leido;
    ASSERT_EQ(leido.Serializa(0, *r), 0) << r->GetError();
    EXPECT_EQ(leido.escena->objetosFondo.GetNumHuellas(), GEFondoObjetos::kMaxHuellas);
}

// The scorch marks travel in the world's part of their own: per scenario their places and ticks
// left, back in their slot order; a damaged part fails the load.
TEST_F(GrabacionEscenario, LasQuemadurasVuelvenConSuVidaEnLaParteDelMundo) {
    Carga(kRico);
    GEFondoObjetos& f = gestor.GetEscenario(0)->escena->objetosFondo;
    f.AddSprite(Vec3{465, 100, 0}, nullptr, 445);
    f.AddSprite(Vec3{500, 100, 20}, nullptr, 1);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(mundo.SerializaQuemaduras(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // The scenario count, the first scene's count and its two marks, the second scene's count.
    ASSERT_EQ(bytes.size(), 4u + 4 + 2 * 16 + 4);

    // Empties the scene's floor objects and loads the marks into that same scene, because this
    // part fills scenes that already exist. The result is returned so that good and damaged bytes
    // can share it.
    const auto Lee = [&](const std::vector<uint8_t>& b) {
        f.Libera();
        EXPECT_EQ(f.Init(), 0);
        auto r = Lector(b);
        return mundo.SerializaQuemaduras(0, r.get());
    };
    ASSERT_EQ(Lee(bytes), 0);
    ASSERT_EQ(f.GetNumSprites(), 2);
    EXPECT_EQ(f.GetSprite(0)->pos.x, 465.0f);
    EXPECT_EQ(f.GetSprite(0)->vida, 445);
    EXPECT_EQ(f.GetSprite(1)->pos.z, 20.0f);
    EXPECT_EQ(f.GetSprite(1)->vida, 1);
    StreamGrabacionEscritura otra(256, 256);
    ASSERT_EQ(mundo.SerializaQuemaduras(1, &otra), 0);
    EXPECT_EQ(BytesEscritos(otra), bytes);

    // Offsets in the 44 bytes: 0 is the scenario count, 4 the first scene's mark count, 8 the
    // first mark, with its y at +4 and its life at +12. Life 1 was accepted above, so 0 is the
    // nearest value to refuse.
    std::vector<uint8_t> escenarios = bytes, muchas = bytes, sinVida = bytes, vieja = bytes, nan = bytes;
    PonInt32(escenarios, 0, 3);
    PonInt32(muchas, 4, GEFondoObjetos::kMaxSprites + 1);
    PonInt32(sinVida, 8 + 12, 0);
    PonInt32(vieja, 8 + 12, GEFondoObjetos::kVidaSprite + 1);
    const float n = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(nan.data() + 8 + 4, &n, 4);
    // Dropping eight bytes removes the second scene's count and the life of the second mark.
    const std::vector<uint8_t> corta(bytes.begin(), bytes.end() - 8);
    struct Caso {
        const char* que;
        const std::vector<uint8_t>* datos;
    };
    const Caso casos[] = {
        {"another scenario count", &escenarios},  {"51 marks", &muchas},           {"no ticks left", &sinVida},
        {"more ticks than a mark lives", &vieja}, {"position not a number", &nan}, {"cut short", &corta}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(Lee(*c.datos), 1);
    }
}

// The ambience comes back with its tick and tied to the new scene, and a record whose ambience
// names another scenario is refused.
TEST_F(GrabacionEscenario, ElAmbienteDeTormentaEsDeSuEscenario) {
    Carga(kRico);
    Escenario& e = *gestor.GetEscenario(0);
    e.ResuelveResonantes();
    ASSERT_NE(e.ambiente, nullptr);
    e.ambiente->tick = 77;
    std::vector<uint8_t> bytes = Graba(e);
    // The record ends with the ambience: its flag, tick, kind, scenario, ... (55 bytes).
    const size_t escenario = bytes.size() - 55 + 1 + 8;
    ASSERT_EQ(bytes[escenario - 8], 77);

    auto r = Lector(bytes);
    Escenario leido;
    ASSERT_EQ(leido.Serializa(0, *r), 0) << r->GetError();
    ASSERT_NE(leido.ambiente, nullptr);
    EXPECT_EQ(leido.ambiente->tick, 77);
    EXPECT_EQ(leido.ambiente->tipo, AmbienteTormenta::TIPO_LLUVIA);
    EXPECT_EQ(leido.escena->ambiente, leido.ambiente.get());

    // The record is scenario 0's, so an ambience that claims scenario 1 does not belong to it.
    PonInt32(bytes, escenario, 1);
    auto r2 = Lector(bytes);
    Escenario otro;
    EXPECT_EQ(otro.Serializa(0, *r2), 1);
    EXPECT_EQ(otro.iniciado, 0);
}

// The wall marks sit on the sector's edges, outside the saved record, so loading the manager has
// to set them again from the scenario's switches.
TEST_F(GrabacionEscenario, AlCargarLosMurosTomanLosInterruptoresDelEscenario) {
    Sector& s = *tabla.GetSector(0);
    for (int32_t i = 0; i < s.GetNumPoligonos1(); i++) s.GetPoligono(i)->flags |= PoligonoSuelo::kTransitable;
    Carga("[ .NOMBRE PUERTO .TIPO \"3D\" .PAREDESSOLIDAS_FINALMUNDO 1 .PAREDESSOLIDAS_GOLPEABLES 1 ]");
    const AristaPoligono& borde = *s.GetPoligono(1)->GetArista(0);
    // Loading the description leaves the edge unmarked, so the marks found later come from the
    // saved game's load. borde is a reference into the table and shows the new flags without being
    // fetched again.
    ASSERT_EQ(borde.flags & AristaPoligono::kMuro, 0u);
    const std::vector<uint8_t> bytes = Graba(gestor);

    // The sectors come back from their files unmarked; the load marks them again.
    GestorEscenarios otro;
    mundo.gestorEscenarios = &otro;
    auto r = Lector(bytes);
    ASSERT_EQ(otro.Serializa(0, *r), 0) << r->GetError();
    const uint32_t marca = AristaPoligono::kMuro | AristaPoligono::kMuroGolpeable;
    EXPECT_EQ(borde.flags & marca, marca);
    // Scenario 1 has neither switch: its border stays open.
    EXPECT_EQ(tabla.GetSector(1)->GetPoligono(0)->GetArista(0)->flags & AristaPoligono::kMuro, 0u);
    mundo.gestorEscenarios = &gestor;
}

} // namespace
