// The sector door over the demo's office door: the swing in 7.5-degree steps, reversals, forcing,
// the door table's flags, shocks, the door polygon's settings, the access points and the saved
// block; and the closed height of a polygon without twins.
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCuarto = 0x40000000u;
// Two 7.5-degree steps.
constexpr uint32_t kEntornada = 0x0AAAAAABu;

// A character's behaviour that keeps the impacts it gets.
class ComporTestigo : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento != MSG_IMPACTO || !parametro) return;
        const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
        impactos.push_back(m->plantilla ? m->plantilla->datos.tipo : -1);
        tiradores.push_back(m->tirador);
    }
    std::vector<int32_t> impactos;
    std::vector<Bicho*> tiradores;
};

class PuertaSector : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        mundo.AplicaColas();
        // The closings the mission's doors asked for at load, as the first tick applies them.
        mundo.AplicaCambiosPoligono();
        bicho = mundo.FindBicho("PS_OFICINA");
        ASSERT_NE(bicho, nullptr);
        puerta = dynamic_cast<ComporPuertaSector*>(bicho->GetComportamiento());
        ASSERT_NE(puerta, nullptr);
        poligono = bicho->poligono;
        ASSERT_NE(poligono, nullptr);
        // The character in the store, south of the door.
        comando.pos[0] = 75, comando.pos[1] = 60;
        comando.escenario = bicho->escenario;
        comando.poligono = mundo.GetSector(uint32_t(bicho->escenario))->FindPoligono(75, 60);
        comando.compor = &testigo;
    }
    void TearDown() override {
        comando.compor = nullptr;
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        MundoPuerto::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        docs.push_back(d);
        return d->GetRaiz();
    }
    void Envia(int32_t codigo) { bicho->NotifyEvento(codigo, reinterpret_cast<intptr_t>(&comando)); }
    // Ticks the door until its state is reached; the number of ticks, -1 when it never is.
    int32_t TicksHasta(ComporPuertaSector& c, int32_t estado, int32_t limite = 50) {
        for (int32_t t = 1; t <= limite; t++) {
            c.Update();
            if (c.GetEstado() == estado) return t;
        }
        return -1;
    }
    bool Cerrado() const {
        return !(poligono->flags & PoligonoSuelo::kTransitable) && (poligono->flags & 0x10000u) &&
               (poligono->flags & PoligonoSuelo::kOclusor);
    }
    bool Abierto() const {
        return (poligono->flags & PoligonoSuelo::kTransitable) && !(poligono->flags & 0x10000u) &&
               !(poligono->flags & PoligonoSuelo::kOclusor);
    }

    Bicho* bicho = nullptr;
    ComporPuertaSector* puerta = nullptr;
    PoligonoSuelo* poligono = nullptr;
    Bicho comando{"COMANDO"};
    ComporTestigo testigo;
    std::vector<DocumentoMsb*> docs;
};

std::vector<uint8_t> Graba(ComporPuertaSector& c) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(c.Serializa(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

} // namespace

TEST_F(PuertaSector, ElPuertoTraeLaPuertaDobleCerradaYElectrificable) {
    EXPECT_EQ(bicho->tipo, 52u);
    EXPECT_EQ(bicho->datosTipo, &puerta->GetDatos());
    EXPECT_TRUE(bicho->flagsB & 0x400000u);
    EXPECT_TRUE(poligono->flags & 0x40000000u);
    EXPECT_TRUE(poligono->flags & 0x02000000u);
    const DatosPuertaSector& d = puerta->GetDatos();
    EXPECT_EQ(puerta->GetEstado(), ComporPuertaSector::CERRADA);
    EXPECT_EQ(d.EstadoMovimiento, DatosPuertaSector::MOV_CERRADA);
    EXPECT_TRUE(Cerrado());
    EXPECT_EQ(d.Electrificable, 1);
    EXPECT_EQ(d.Electrificada, 0);
    EXPECT_EQ(d.Candada, 0);
    EXPECT_TRUE(puerta->IsDoble());
    EXPECT_FLOAT_EQ(puerta->GetAnchura(), 30.0f);
    // A double door tests access against its second leaf's volume; both volumes are the world's.
    ASSERT_NE(puerta->GetVolumen(1), nullptr);
    EXPECT_EQ(d.VolumenAcceso, puerta->GetVolumen(1));
    EXPECT_EQ(mundo.volumenesEspeciales.GetNumElementos() >= 2, true);
    // The normal points south, into the store; the second point lies in the office.
    Sector* s = poligono->GetSector();
    EXPECT_EQ(d.PuntoAcceso1.poligono, s->FindPoligono(75, 60));
    EXPECT_FLOAT_EQ(d.PuntoAcceso1.y, 85.0f);
    EXPECT_EQ(d.PuntoAcceso2.poligono, s->FindPoligono(75, 180));
    EXPECT_FLOAT_EQ(d.PuntoAcceso2.y, 165.0f);
    EXPECT_FLOAT_EQ(d.Centro[0], 75.0f);
    // The door is in its scenario's list of entities.
    EXPECT_TRUE(mundo.listasSector[size_t(bicho->escenario)]->Contiene(bicho));
}

TEST_F(PuertaSector, AbreEnDoceTicksDeSieteYMedioGrados) {
    const uint32_t cerrada[2] = {puerta->GetAnguloHoja(0), puerta->GetAnguloHoja(1)};
    Envia(MSG_ABRIR);
    // A second request while opening does not start the swing again.
    Envia(MSG_ABRIR);
    EXPECT_EQ(puerta->GetDatos().EstadoMovimiento, DatosPuertaSector::MOV_ABRIENDO);
    EXPECT_TRUE(bicho->listasMundo & LISTA_EJEC);
    puerta->Update();
    EXPECT_NEAR(double(puerta->GetDatos().AnguloApertura), 7.5 * 11930464.711, 1.0);
    Envia(MSG_ABRIR);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::ABIERTA), 11);
    const DatosPuertaSector& d = puerta->GetDatos();
    EXPECT_EQ(d.AnguloApertura, kCuarto);
    EXPECT_EQ(d.EstadoMovimiento, DatosPuertaSector::MOV_ABIERTA);
    EXPECT_EQ(d.Abierta, 1);
    EXPECT_TRUE(Abierto());
    // The leaves turned opposite ways; the volumes follow them.
    EXPECT_EQ(puerta->GetAnguloHoja(0) - cerrada[0], kCuarto);
    EXPECT_EQ(cerrada[1] - puerta->GetAnguloHoja(1), kCuarto);
    EXPECT_EQ(puerta->GetVolumen(0)->angulo, puerta->GetAnguloHoja(0));
    EXPECT_FALSE(bicho->listasMundo & LISTA_EJEC);
}

TEST_F(PuertaSector, CerrarAMitadVuelveEnLosMismosTicksYCierraElPoligonoAlQuedarLibre) {
    Envia(MSG_ABRIR);
    for (int i = 0; i < 5; i++) puerta->Update();
    Envia(MSG_CERRAR);
    EXPECT_EQ(puerta->GetDatos().EstadoMovimiento, DatosPuertaSector::MOV_CERRANDO);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::CERRADA), 5);
    EXPECT_EQ(puerta->GetDatos().AnguloApertura, 0u);
    // The polygon was closed at once; open it, then close again: the change waits for the world.
    Envia(MSG_ABRIR);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::ABIERTA), 12);
    EXPECT_TRUE(Abierto());
    Envia(MSG_CERRAR);
    EXPECT_EQ(mundo.GetNumCambiosAplazados(), 1);
    EXPECT_TRUE(poligono->flags & PoligonoSuelo::kTransitable);
    mundo.AplicaCambiosPoligono();
    EXPECT_EQ(mundo.GetNumCambiosAplazados(), 0);
    EXPECT_TRUE(Cerrado());
    // Opened again before the change was taken: it is dropped and the door stays open.
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::CERRADA), 12);
    Envia(MSG_ABRIR);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::ABIERTA), 12);
    Envia(MSG_CERRAR);
    Envia(MSG_ABRIR);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::ABIERTA), 1);
    mundo.AplicaCambiosPoligono();
    EXPECT_TRUE(Abierto());
}

TEST_F(PuertaSector, CierreRechazadoDuranteElRecorridoSePideOtraVez) {
    Envia(MSG_ABRIR);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::ABIERTA), 12);
    mundo.recorriendoCambios = 1;
    Envia(MSG_CERRAR);
    EXPECT_TRUE(puerta->IsCierrePendiente());
    EXPECT_EQ(mundo.GetNumCambiosAplazados(), 0);
    mundo.recorriendoCambios = 0;
    puerta->Update();
    EXPECT_FALSE(puerta->IsCierrePendiente());
    EXPECT_EQ(mundo.GetNumCambiosAplazados(), 1);
    mundo.AplicaCambiosPoligono();
    EXPECT_TRUE(Cerrado());
}

TEST_F(PuertaSector, ForzadaQuedaEntornadaYGiraDiezPasos) {
    Envia(MSG_PUERTA_FORZADA);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::CERRADA), 2);
    const DatosPuertaSector& d = puerta->GetDatos();
    EXPECT_EQ(d.AnguloApertura, kEntornada);
    EXPECT_EQ(d.Bloqueada, 0);
    EXPECT_EQ(d.Forzable, 0);
    EXPECT_EQ(puerta->GetPasos(), 10);
    Envia(MSG_ABRIR);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::ABIERTA), 10);
    EXPECT_EQ(d.AnguloApertura, kCuarto);
    Envia(MSG_CERRAR);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::CERRADA), 10);
    EXPECT_EQ(d.AnguloApertura, kEntornada);
}

TEST_F(PuertaSector, ElectrificadaDaDescargaYSeAbreSinCorriente) {
    uint8_t aceptado = 0;
    bicho->NotifyEvento(MSG_ENCENDER, reinterpret_cast<intptr_t>(&aceptado));
    EXPECT_EQ(puerta->GetUltimaRespuesta(), 0);
    EXPECT_EQ(aceptado, 1);
    EXPECT_EQ(puerta->GetDatos().Electrificada, 1);
    // Already on: answered non-zero.
    bicho->NotifyEvento(MSG_ENCENDER, 0);
    EXPECT_NE(puerta->GetUltimaRespuesta(), 0);

    Envia(MSG_ABRIR);
    EXPECT_NE(puerta->GetUltimaRespuesta(), 0);
    ASSERT_EQ(testigo.impactos.size(), 1u);
    EXPECT_EQ(testigo.impactos[0], GetFilaPlantillaOrden(22).tipo);
    EXPECT_EQ(testigo.tiradores[0], bicho);
    for (int i = 0; i < 20; i++) puerta->Update();
    EXPECT_EQ(puerta->GetEstado(), ComporPuertaSector::CERRADA);
    EXPECT_TRUE(Cerrado());
    // Without a character nobody is shocked.
    bicho->NotifyEvento(MSG_CERRAR, 0);
    EXPECT_EQ(puerta->GetUltimaRespuesta(), 0);
    EXPECT_EQ(testigo.impactos.size(), 1u);

    bicho->NotifyEvento(MSG_APAGAR, 0);
    EXPECT_NE(puerta->GetUltimaRespuesta(), 0);
    EXPECT_EQ(puerta->GetDatos().Electrificada, 0);
    Envia(MSG_ABRIR);
    EXPECT_EQ(TicksHasta(*puerta, ComporPuertaSector::ABIERTA), 12);
    EXPECT_EQ(testigo.impactos.size(), 1u);
}

// The shock's sparks are an emitter in the scene of the shocked character's scenario (the demo's
// office lies in a 3D scenario): one object while they fly, gone when the last one has died.
TEST_F(PuertaSector, LaDescargaHaceSaltarChispasEnLaEscena) {
    uint8_t aceptado = 0;
    bicho->NotifyEvento(MSG_ENCENDER, reinterpret_cast<intptr_t>(&aceptado));
    Escenario* e = mundo.GetEscenario(comando.escenario);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->escena, nullptr);
    EXPECT_EQ(e->tipo, Escenario::TIPO_3D);
    auto objetos = [&] { return e->escena->GetListaTipo(0)->GetNumElementos(); };
    const int32_t antes = objetos();
    Envia(MSG_ABRIR);
    ASSERT_TRUE(puerta->HayChispas());
    EXPECT_EQ(puerta->GetNumChispas(), ComporPuertaSector::kNumChispas);
    EXPECT_EQ(objetos(), antes + 1);
    int ticks = 0;
    while (puerta->HayChispas() && ticks < 500) puerta->Update(), ticks++;
    EXPECT_FALSE(puerta->HayChispas());
    EXPECT_GT(ticks, ComporPuertaSector::kNumChispas) << "the last spark starts 16 ticks after the first";
    EXPECT_EQ(objetos(), antes);
}

TEST_F(PuertaSector, TablaDePuertasMandaSobreAbierta) {
    struct Caso {
        const char* flags;
        const char* abierta;
        int32_t estado;
    };
    const Caso casos[] = {
        {"empieza_abierta", "0", ComporPuertaSector::ABIERTA},
        {"CANDADA", "1", ComporPuertaSector::CERRADA},
        {"", "1", ComporPuertaSector::CERRADA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.flags) + " ABIERTA " + c.abierta);
        mundo.gestoresMapa->puertas = std::make_unique<GestorPuertas>();
        ASSERT_EQ(mundo.gestoresMapa->puertas->LoadPostInit(
                      Nodo(std::string("[ .PUERTAS ( [ .TOKEN ps_prueba .FLAGS ( ") + c.flags + " ) ] ) ]")),
                  0);
        Bicho otra{"PS_PRUEBA"};
        std::memcpy(otra.pos, bicho->pos, sizeof otra.pos);
        otra.escenario = bicho->escenario;
        otra.poligono = poligono;
        ComporPuertaSector c2;
        ASSERT_EQ(c2.Init(Nodo(std::string("[ .ABIFILE HOJA_SECTOR.ABI .ALTO 60 .BASE_P0 ( 60 125 0 ) "
                                           ".BASE_P1 ( 90 125 0 ) .ABIERTA ") +
                               c.abierta + " ]")),
                  0);
        ASSERT_EQ(c2.SetBicho(&otra), 0);
        c2.PostInit();
        EXPECT_EQ(c2.GetEstado(), c.estado);
        EXPECT_EQ(c2.GetDatos().Candada, std::strcmp(c.flags, "CANDADA") == 0 ? 1 : 0);
        // A single door's access volume is its only one.
        EXPECT_EQ(c2.GetDatos().VolumenAcceso, c2.GetVolumen(0));
        c2.QuitaBicho();
    }
    mundo.gestoresMapa->puertas.reset();
}

TEST_F(PuertaSector, PuntosDeAcceso) {
    // In another sector the near point is always the first access point.
    Bicho lejos{"LEJOS"};
    Sector* otro = mundo.GetSector(0);
    ASSERT_NE(otro, poligono->GetSector());
    lejos.poligono = otro->GetPoligono(0);
    lejos.pos[0] = 75, lejos.pos[1] = 120;
    const PosMundo& p1 = puerta->GetPuntoCercano(&lejos);
    EXPECT_EQ(p1.poligono, puerta->GetDatos().PuntoAcceso1.poligono);
    EXPECT_FLOAT_EQ(p1.y, 85.0f);
    // Nearer to the door on that side: the character's own place.
    comando.pos[1] = 100;
    const PosMundo& p2 = puerta->GetPuntoCercano(&comando);
    EXPECT_FLOAT_EQ(p2.y, 100.0f);
    // A closed door is worked from its second point unless the character stands nearer.
    comando.pos[1] = 40;
    const PosMundo& a = puerta->GetPuntoAcceso(&comando);
    EXPECT_EQ(a.poligono, puerta->GetDatos().PuntoAcceso2.poligono);
}

TEST_F(PuertaSector, BloqueGuardadoVuelveIgual) {
    Envia(MSG_PUERTA_FORZADA);
    puerta->Update();
    const std::vector<uint8_t> a = Graba(*puerta);
    ComporPuertaSector otra;
    {
        auto r = Lector(a);
        ASSERT_EQ(otra.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(r->GetRestante(), 0);
    }
    EXPECT_EQ(otra.GetEstado(), ComporPuertaSector::FORZADA);
    EXPECT_EQ(otra.GetContador(), 1);
    EXPECT_EQ(otra.GetPasos(), 10);
    EXPECT_EQ(otra.GetAnguloHoja(0), puerta->GetAnguloHoja(0));
    EXPECT_EQ(Graba(otra), a);
    otra.ClearBicho();

    // A cut block, and a state out of range, fail the load.
    for (size_t corte : {a.size() - 1, a.size() / 2}) {
        ComporPuertaSector rota;
        auto r = Lector(std::vector<uint8_t>(a.begin(), a.begin() + std::ptrdiff_t(corte)));
        EXPECT_NE(rota.Serializa(0, r.get()), 0);
        EXPECT_FALSE(rota.IsActivo());
    }
}

// A polygon without twinned edges closes at its own height.
TEST(PuertaSectorSinGemelas, CierraALaAlturaAbierta) {
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 4}}), 0);
    PoligonoSuelo* p = tabla.GetSector(0)->GetPoligono(0);
    p->flags |= PoligonoSuelo::kPlano | PoligonoSuelo::kTransitable;
    p->c = 5;
    Mundo* anterior = g_Mundo;
    g_Mundo = nullptr;
    Bicho b{"PS_SOLA"};
    b.poligono = p;
    ComporPuertaSector c;
    // Without sound data the preload fails; the door is read all the same.
    c.Init(nullptr);
    ASSERT_EQ(c.SetBicho(&b), 0);
    c.PostInit();
    EXPECT_FLOAT_EQ(c.GetAlturaAbierta(), 5.0f);
    EXPECT_FLOAT_EQ(c.GetAlturaCerrada(), 5.0f);
    EXPECT_FALSE(p->flags & PoligonoSuelo::kTransitable);
    c.QuitaBicho();
    g_Mundo = anterior;
}
