// The pedestrian motor's saved form. The movement fields lie in two byte images with fixed offsets;
// the save walks their blocks in a fixed order, the first image once whole between its blocks, so
// a byte that no field owns yet still comes back as it was saved.
#include "Juego/MotorPeaton/MotorPeaton.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/MotorPeaton/LineaAltura.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cstring>
#include <type_traits>

namespace {

// One field at a fixed offset of an image, little-endian.
class Imagen {
public:
    // The image only borrows the buffer, and its direction is fixed for its whole life: with
    // empaqueta set the fields are written into the bytes, without it the bytes are written into
    // the fields.
    Imagen(uint8_t* b, bool empaqueta) : b_(b), empaqueta_(empaqueta) {}
    // One call serves both directions, so a list of Campo calls is at once the packing and the
    // unpacking code and the two can't drift apart. The field goes in by reference because
    // unpacking writes to it.
    template <class T> void Campo(int32_t off, T& v) {
        static_assert(sizeof(T) == 1 || sizeof(T) == 4);
        if constexpr (sizeof(T) == 1) {
            if (empaqueta_)
                std::memcpy(b_ + off, &v, 1);
            else
                std::memcpy(&v, b_ + off, 1);
        } else {
            // Four-byte values pass through an unsigned word, so floats and integers take the same
            // path bit for bit and the stored byte order doesn't depend on the machine. The value
            // 0x01020304 is stored as 04 03 02 01.
            uint32_t u = 0;
            if (empaqueta_) {
                std::memcpy(&u, &v, 4);
                for (int i = 0; i < 4; i++) b_[off + i] = uint8_t(u >> (8 * i));
            } else {
                // Rebuilds the word from single bytes, so the offset needn't be a multiple of 4.
                // The word must start at 0 because each byte is only or-ed in.
                for (int i = 0; i < 4; i++) u |= uint32_t(b_[off + i]) << (8 * i);
                std::memcpy(&v, &u, 4);
            }
        }
    }
    // Elements lie back to back with no padding: for 4-byte elements starting at 292, v[2] sits at
    // 300.
    template <class T, size_t N> void Lista(int32_t off, T (&v)[N]) {
        for (size_t i = 0; i < N; i++) Campo(off + int32_t(i * sizeof(T)), v[i]);
    }

private:
    uint8_t* b_;
    bool empaqueta_;
};

// A run of tam bytes that starts at byte off of an image.
struct BloqueImagen {
    int32_t off, tam;
};

// The blocks of the first image in saved order, after its two leading blocks and the whole image.
constexpr BloqueImagen kBloquesMov[] = {{12, 12},  {24, 4},  {28, 95},  {123, 27}, {150, 18}, {168, 6},
                                        {176, 32}, {208, 8}, {216, 20}, {236, 1},  {237, 1},  {240, 12},
                                        {252, 12}, {264, 4}, {268, 1},  {269, 1},  {272, 20}, {292, 12},
                                        {304, 4},  {308, 4}, {600, 16}, {616, 24}};
// The torsion table starts here, with ten entries 28 bytes apart up to byte 592. No block of
// kBloquesMov covers that stretch, so it travels in the copy of the whole image.
constexpr int32_t kOffTorsion = 312;
constexpr int32_t kTamBloqueTorsion = 28;

// Returns 1 when the stream reports an error after the transfer, so calls can be chained with ||
// and the chain stops at the first failure. The order inside such a chain is the order in the
// save.
int Bytes(int grabar, uint8_t* p, int32_t n, StreamGrabacion* s) {
    s->Serializa(grabar, p, n);
    return s->HayError() ? 1 : 0;
}

// Both ends belong to the range, so a table of n entries is checked with 0 and n - 1.
bool EnRango(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Writes or reads the count and then three floats per point, which is where the 12 bytes per entry
// come from. Returns 1 on failure.
int SerializaPuntos(int grabar, std::vector<PosMundo>& lista, StreamGrabacion* s) {
    int32_t n = int32_t(lista.size());
    if (!SerializaCuenta(grabar, s, n, 12, MotorPeaton::kMaxPuntosLista)) {
        // An error already set on the stream is kept; the message about the length is added only
        // when the count was refused without one.
        if (!s->HayError()) s->MarcaError("point list of the pedestrian motor too long");
        return 1;
    }
    // On load the list gets its final size before the loop, because the loop runs over the list
    // itself. On save it already holds its n points.
    if (!grabar) lista.assign(size_t(n), PosMundo{});
    for (PosMundo& p : lista) {
        s->SerializaFloat(grabar, p.x);
        s->SerializaFloat(grabar, p.y);
        s->SerializaFloat(grabar, p.z);
    }
    return s->HayError() ? 1 : 0;
}

} // namespace

// Moves the first image's fields into imagenMov before a save, or out of it after a load. Bytes
// without a Campo call, such as byte 11, are left as they are in the image. Moving an offset
// changes the saved form, and the blocks in kBloquesMov must still fit it.
void MotorPeaton::RecorreImagenMov(bool empaqueta) {
    Imagen m(imagenMov, empaqueta);
    m.Campo(0, nuevoPunto);
    m.Campo(1, puedeApartarse);
    m.Campo(2, listo);
    m.Campo(3, numExplosiones);
    m.Campo(4, variacionAndar);
    m.Campo(5, tieneSigilo);
    m.Campo(6, tieneNadoQuieto);
    m.Campo(7, tieneNadoLento);
    m.Campo(8, inclinaEnCurvas);
    m.Campo(9, cargaPuerta);
    m.Campo(10, ladoArista);
    m.Campo(12, animCaida);
    m.Campo(16, animGiro);
    m.Campo(20, torsionPoste);
    m.Campo(24, cuentaContactos);
    m.Campo(28, numContactos);
    m.Campo(32, numContactosB);
    m.Campo(36, modoFiltroPoligonos);
    m.Campo(40, alturaPropia);
    m.Campo(44, alturaPrevia);
    m.Campo(48, alturaCaida);
    m.Campo(52, capacidades);
    m.Campo(56, framesAnim);
    m.Campo(60, tipoObjetoMov);
    m.Campo(64, fraccionRetroceso);
    // These 27 flags take the consecutive bytes 68 to 94 in exactly this order. Inserting,
    // dropping or swapping an entry shifts what the later bytes mean in existing saves.
    uint8_t* bytes[] = {&llevado,          &corriendo,       &desdeReposo,   &aguaInmediata,   &tendido,
                        &desactivado,      &abortoPendiente, &golpeado,      &golpeadoPrevio,  &pasoInverso,
                        &tomandoCurva,     &pasadoDestino,   &frenando,      &giroIniciado,    &deCabeza,
                        &giroEnPoste,      &marcaSalto[0],   &marcaSalto[1], &sinTransiciones, &reaccionHecha,
                        &intentoRetroceso, &hundiendose,     &mandos[0],     &mandos[1],       &mandos[2],
                        &mandos[3],        &mandoLatch};
    int32_t off = 68;
    for (uint8_t* b : bytes) m.Campo(off++, *b);
    m.Campo(115, listoPausa);
    m.Campo(116, ladoDesplazar);
    m.Campo(117, hundirCuerpo);
    m.Campo(118, aguaProfunda);
    m.Campo(119, aterrizajeSuave);
    m.Campo(120, pararBuceo);
    m.Campo(121, nadarAlLlegar);
    m.Campo(122, marcaCaidaAgua);
    // This four-byte field sits at an odd offset, right before the byte at 127. It works because
    // Campo moves single bytes and never reads through a typed pointer.
    m.Campo(123, direccionFrenada);
    m.Campo(127, enTierra);
    m.Campo(128, estadoFisico);
    m.Campo(132, ticksFrenada);
    m.Lista(136, vecFrenada);
    m.Campo(144, alturaInicioBuceo);
    m.Campo(148, distanciaBuceo);
    m.Lista(152, desplazamientoSalto);
    m.Campo(160, framesSalto);
    m.Lista(164, posGrafica);
    m.Lista(176, correccionGrafica);
    m.Campo(184, ladoBaranda);
    m.Campo(188, frameChapuzon);
    m.Campo(192, limiteSalto);
    m.Campo(196, oclusorPuesto);
    m.Campo(197, haciaCable);
    m.Campo(198, sentidoBarra);
    m.Campo(208, estadoBicho);
    m.Campo(212, varianteCarga);
    m.Lista(216, salto);
    m.Lista(240, posInicioPoste);
    m.Lista(252, posPoste);
    m.Campo(264, puntoAterrizaje.x);
    m.Campo(268, puntoAterrizaje.y);
    m.Campo(272, puntoAterrizaje.z);
    m.Campo(276, animIda);
    m.Campo(280, animVuelta);
    m.Campo(284, animSalida);
    m.Campo(288, animEntrada);
    m.Lista(292, puntoArista);
    m.Campo(304, giroPorTick);
    m.Campo(308, tipoTorsion);
    // Entry i starts at 312 + 28 * i, so entry 3 is at 396 and the last one at 564.
    for (int i = 0; i < 10; i++) m.Lista(kOffTorsion + i * kTamBloqueTorsion, torsion[i]);
    m.Campo(600, ladoCamino);
    m.Campo(604, inclinacionCurva);
    m.Campo(608, inclinacionCurvaObjetivo);
    m.Campo(616, actividad);
    m.Campo(620, postura);
    m.Campo(624, modoNado);
    m.Campo(628, tipoSalto);
    m.Campo(632, tipoPose);
}

// The same two-way walk for the second image. It includes indiceAristaTramo and elementoContacto,
// which stand for pointers and so have to be computed before packing and turned back into pointers
// after unpacking.
void MotorPeaton::RecorreImagenFin(bool empaqueta) {
    Imagen m(imagenFin, empaqueta);
    // 28 bytes of angles.
    m.Campo(0, anguloDestino);
    m.Campo(4, velAngularMax);
    m.Campo(8, velAngular);
    m.Campo(12, giroActual);
    m.Campo(16, acelAngular);
    m.Campo(20, giroBuceoPaso);
    m.Campo(24, giroSentado);
    // 20 bytes.
    m.Campo(28, velGiroFijo);
    m.Campo(32, tickMarca);
    m.Lista(36, puntoMira);
    // 138 bytes of movement.
    m.Lista(48, puntoDestino);
    m.Lista(60, velocidadMov);
    m.Campo(68, velVertical);
    m.Campo(72, velMax);
    m.Campo(76, velocidad);
    m.Campo(80, acel);
    m.Lista(84, empujeAcumulado);
    m.Lista(92, empuje);
    m.Campo(100, framesEmpuje);
    m.Campo(104, inclinacion);
    m.Campo(108, radioCuerpo);
    m.Campo(112, desplazamientoCuerpo);
    m.Lista(116, puntoPared);
    m.Lista(124, direccionPared);
    m.Lista(132, normalPared);
    m.Campo(140, ladoPared);
    // The edge's index plus one, with 0 for no edge, since the pointer itself can't be saved.
    m.Campo(152, indiceAristaTramo);
    m.Campo(156, corrienteAgua);
    m.Lista(160, puntoAccion);
    m.Campo(172, velNadoRapido);
    m.Campo(176, velNadoAtras);
    m.Campo(180, sectorSuperficie);
    m.Campo(184, pararEnObjetivo);
    // The facade and ladder blocks.
    m.Lista(186, puntoEsquina);
    m.Campo(198, hayContactoArriba);
    m.Campo(199, alturaCorteGuardada);
    m.Campo(203, marcaFinFachada);
    m.Campo(207, hayFachadaContigua);
    m.Campo(208, exploradoVertical);
    m.Campo(209, exploradoHorizontal);
    m.Lista(210, puntoProyectado);
    m.Campo(222, pasoAnguloEsquina);
    m.Campo(226, pasoOrbitaEsquina);
    m.Campo(230, anguloEsquina);
    m.Campo(234, anguloOrbitaEsquina);
    m.Campo(238, anguloInicioEsquina);
    m.Campo(242, framesEsquina);
    m.Lista(247, direccionBase);
    m.Lista(259, pivoteEsquina);
    m.Campo(271, entrarDeCabeza);
    m.Campo(272, encaraEscalas);
    m.Campo(273, velTrepar);
    m.Campo(277, alturaTope);
    m.Campo(281, anguloSobreValla);
    m.Campo(285, encaramarse);
    m.Campo(286, seguirSubiendo);
    m.Campo(287, topeSinSuelo);
    m.Campo(288, frameCambioPos);
    m.Campo(292, tipoContacto);
    m.Campo(296, esquinaGirable);
    m.Campo(297, puedeSoltarse);
    m.Campo(298, dirVertical);
    m.Campo(299, dirPositiva);
    m.Campo(300, dirExplorada);
    m.Campo(301, animCaidaPuesta);
    m.Campo(302, salidaColocada);
    m.Campo(304, faseCaida);
    m.Campo(308, animHeridoPuesta);
    m.Campo(309, faseCaidaHerido);
    // The contact's element on the facade, also counted from 1 with 0 for none.
    // IndiceElementoContacto computes it and ResuelveReferencias uses it up.
    m.Campo(313, elementoContacto);
    // The window, hook and push blocks.
    m.Campo(326, cuentaRevision);
    m.Campo(335, esquivarPersonajes);
    m.Campo(347, ticksBurbujas);
    m.Campo(351, ventanaAlLado);
    m.Campo(352, ventanaAEscala);
    m.Campo(353, saltoLargo);
    m.Campo(354, ordenDireccion);
    m.Campo(355, giroArranque);
    m.Campo(356, enTransferPoligono);
    m.Campo(357, avanceSaltoVentana);
    m.Campo(361, progresoSalto);
    m.Lista(365, punto2);
    // The hook rope's mount and window exit.
    m.Campo(377, salidaVentana);
    m.Campo(378, framesPunto);
    m.Campo(382, framesTranscurridos);
    m.Lista(386, desplazamientoMonta);
    m.Campo(395, distanciaReposo);
    m.Campo(399, numEmpujes);
    m.Campo(403, flagsSectorTemp);
    m.Campo(404, ticksSectorTemp);
}

// Returns 0 on success and 1 on failure. The base motor's part comes first in the stream, and the
// pedestrian's own part follows only when cargado is set.
int MotorPeaton::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A load starts from the reset state, so what the stream doesn't carry holds no leftovers from
    // before.
    if (!grabar) ResetPeaton();
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    // A failure in the own part, on a save as well as on a load, releases the pedestrian's
    // resources and then the base motor's, so no half-restored motor remains.
    if (SerializaPropio(grabar, s)) {
        LiberaPropio();
        Motor::Release();
        return 1;
    }
    return 0;
}

// The sequence of calls here is the save format: both directions run the same statements, so any
// reordering makes older saves unreadable. Steps that concern one direction only are guarded by
// grabar.
int MotorPeaton::SerializaPropio(int grabar, StreamGrabacion* s) {
    if (grabar) {
        // Both indices are refreshed before packing because they live in the second image. An edge
        // with index 2 is saved as 3, and the load asks for GetArista(2).
        indiceAristaTramo = tramo && aristaTramo ? tramo->GetIndiceArista(aristaTramo) + 1 : 0;
        elementoContacto = IndiceElementoContacto();
        RecorreImagenMov(true);
        RecorreImagenFin(true);
    }
    s->SerializaFloat(grabar, alturaCorteNormal);
    s->SerializaInt32(grabar, estadoPeaton);
    s->SerializaInt32(grabar, estadoPausa);
    s->SerializaUint8(grabar, bytesContacto[0]);
    s->SerializaUint8(grabar, bytesContacto[1]);
    if (s->HayError()) return 1;
    // Only a load is checked: a state number outside 0 to kNumEstados - 1 is refused here, before
    // anything later can use it with the state table.
    if (!grabar && (!EnRango(estadoPeaton, 0, kNumEstados - 1) || !EnRango(estadoPausa, 0, kNumEstados - 1))) {
        s->MarcaError("pedestrian state outside the state table");
        return 1;
    }
    // References of the special moves.
    if (SerializaRefBicho(grabar, escala, s) || SerializaRefBicho(grabar, gancho, s) ||
        SerializaRefBicho(grabar, objetoUso, s) || SerializaPosMundo(grabar, posObjeto, s))
        return 1;
    // There is no count in the stream, so the size of this array is part of the format.
    for (Bicho*& b : bichosMov)
        if (SerializaRefBicho(grabar, b, s)) return 1;
    // The reference tramo has to be back before the second image is unpacked, because the saved
    // edge index is checked against it and resolved through it.
    if (SerializaRefCable(grabar, barra, s) || SerializaRefPoligono(grabar, aristaAccion, s) ||
        SerializaRefSector(grabar, tramo, s) || SerializaRefSector(grabar, poligonoAterrizaje, s) ||
        SerializaRefSector(grabar, poligonoMov, s))
        return 1;
    // The first image: two blocks, the whole image, then its blocks again.
    if (Bytes(grabar, imagenMov, 4, s) || Bytes(grabar, imagenMov + 4, 6, s) ||
        Bytes(grabar, imagenMov, kTamImagenMov, s))
        return 1;
    // On load these blocks land on bytes the whole image has just filled, so for the ranges they
    // cover the later copy wins.
    for (const BloqueImagen& b : kBloquesMov)
        if (Bytes(grabar, imagenMov + b.off, b.tam, s)) return 1;
    // Unpacking waits until all blocks are in, and the enumerated fields are checked at once. The
    // tail depends on them: tipoTorsion and tipoObjetoMov decide which data follow in the stream.
    if (!grabar) {
        RecorreImagenMov(false);
        if (!EnRango(actividad, 0, 19) || !EnRango(postura, 0, 5) || !EnRango(tipoTorsion, 0, 2) ||
            !EnRango(tipoObjetoMov, 0, 3) || !EnRango(modoFiltroPoligonos, 0, 5)) {
            s->MarcaError("pedestrian motor field outside its range");
            return 1;
        }
    }
    if (SerializaPosMundo(grabar, posicionFinal, s) || pasoMov.Serializa(grabar, s) ||
        peticionAnim.Serializa(grabar, s))
        return 1;
    // The second image with the references between its blocks.
    uint8_t* f = imagenFin;
    // The blocks of the second image follow each other without gaps, here 0 to 27, 28 to 47 and 48
    // to 185. The next one starts at 186, after the facade references.
    if (Bytes(grabar, f, 28, s) || Bytes(grabar, f + 28, 20, s) || Bytes(grabar, f + 48, 138, s) ||
        SerializaPosMundo(grabar, posFachada, s))
        return 1;
    // All entries are stored here, and entry 1 is stored again between the blocks at 247 and 259.
    // A load therefore ends up with the second reading of that entry.
    for (PoligonoSuelo*& p : sectoresFachada)
        if (SerializaRefSector(grabar, p, s)) return 1;
    if (Bytes(grabar, f + 186, 12, s) || Bytes(grabar, f + 198, 1, s) || Bytes(grabar, f + 199, 48, s) ||
        SerializaRefFachada(grabar, fachadas[0], s) || Bytes(grabar, f + 247, 12, s) ||
        SerializaRefSector(grabar, sectoresFachada[1], s) || Bytes(grabar, f + 259, 12, s) ||
        Bytes(grabar, f + 271, 1, s) || Bytes(grabar, f + 272, 1, s) || Bytes(grabar, f + 273, 4, s) ||
        SerializaRefFachada(grabar, fachadas[1], s) || Bytes(grabar, f + 277, 4, s) || Bytes(grabar, f + 281, 4, s) ||
        Bytes(grabar, f + 285, 24, s) || SerializaRefSector(grabar, sectorFachadaB, s) || Bytes(grabar, f + 309, 17, s))
        return 1;
    // Bytes 330 to 334 are saved although RecorreImagenFin has no field there, so they go from
    // image to stream and back untouched. The last block ends at byte 404, where ticksSectorTemp
    // lies.
    if (SerializaRefBicho(grabar, explosionRecibida, s) || SerializaRefBicho(grabar, bichoDelante, s) ||
        Bytes(grabar, f + 326, 4, s) || Bytes(grabar, f + 330, 4, s) || Bytes(grabar, f + 334, 1, s) ||
        SerializaRefBicho(grabar, bichosVentana[0], s) || SerializaRefBicho(grabar, bichosVentana[1], s) ||
        Bytes(grabar, f + 335, 12, s) || SerializaRefBicho(grabar, bichoGancho, s) || Bytes(grabar, f + 347, 48, s) ||
        Bytes(grabar, f + 395, 4, s) || Bytes(grabar, f + 399, 4, s) || Bytes(grabar, f + 403, 2, s) ||
        SerializaRefSector(grabar, sectorTemp, s))
        return 1;
    if (!grabar) {
        RecorreImagenFin(false);
        // Indices count from 1, so the number of edges or elements is itself a valid value: with 4
        // edges 0 to 4 pass. Without a tramo or a first facade only 0 passes.
        if (numEmpujes < 0 || framesEmpuje < 0 || indiceAristaTramo < 0 ||
            indiceAristaTramo > (tramo ? tramo->GetNumAristas() : 0) || elementoContacto < 0 ||
            elementoContacto > (fachadas[0] ? fachadas[0]->GetNumElementos() : 0)) {
            s->MarcaError("pedestrian motor count outside its range");
            return 1;
        }
        // The range check above guarantees that tramo is set whenever the index is above 0. The
        // contact element is only checked here; its object is looked up later in
        // ResuelveReferencias.
        aristaTramo = indiceAristaTramo > 0 ? tramo->GetArista(indiceAristaTramo - 1) : nullptr;
    }
    // The tail.
    if (tipoTorsion == 1)
        for (int i = 0; i < 5; i++)
            for (float& v : torsion[i]) s->SerializaFloat(grabar, v);
    // The torsion floats are transferred without a check for each one, so a single test covers
    // them before the next references.
    if (s->HayError()) return 1;
    // The type says which of the two references is in the stream; for the values 0 and 3 neither
    // is. Save and load agree because the type was unpacked from the first image.
    if (tipoObjetoMov == 1 && SerializaRefBicho(grabar, objetoMovBicho, s)) return 1;
    if (tipoObjetoMov == 2 && SerializaRefCable(grabar, objetoMovCable, s)) return 1;
    // The mode is applied again through its setter, after it passed the range check of 0 to 5.
    if (!grabar) SetFiltroPoligonos(modoFiltroPoligonos);
    if (SerializaPuntos(grabar, puntosAvance, s) || SerializaPuntos(grabar, puntosCamino, s)) return 1;
    // The detour obstacle: presence words of its character and wall segment, then its position.
    uint32_t hayBicho = obstaculoDesvio.IsBicho() ? 1u : 0u, hayObjeto = obstaculoDesvio.IsObjeto() ? 1u : 0u;
    // The obstacle is saved as two flags and a position instead of a reference, and the position
    // is in the stream even when both flags are 0.
    s->SerializaUint32(grabar, hayBicho);
    s->SerializaUint32(grabar, hayObjeto);
    if (grabar) obstaculoDesvio.GetPosicion(posObstaculo);
    for (float& v : posObstaculo) s->SerializaFloat(grabar, v);
    if (s->HayError()) return 1;
    if (!grabar) {
        // Anything but 0 or 1 means the stream is damaged or out of step, so the load fails here.
        if (hayBicho > 1 || hayObjeto > 1) {
            s->MarcaError("pedestrian motor presence word neither 0 nor 1");
            return 1;
        }
        // The obstacle stays empty for now and is only marked as pending. ResuelveReferencias
        // finds it again by its position.
        obstaculoDesvio = Ocupante{};
        obstaculoPendiente = (hayBicho || hayObjeto) ? 1 : 0;
        obstaculoEsBicho = hayBicho ? 1 : 0;
    }
    return 0;
}

// Looks up the facade element that belongs to objetoContacto and returns its position plus one.
// The result is 0 when there is no facade, no contact object or no matching element.
int32_t MotorPeaton::IndiceElementoContacto() const {
    const DescFachada* f = fachada();
    const ElementoSobreFachada* e = f && objetoContacto ? f->FindElementoDeObjeto(objetoContacto) : nullptr;
    // The search compares addresses, since an element is identified by its place in the facade.
    // The test of e also protects f, because e is null whenever f is.
    for (int32_t i = 0; e && i < f->GetNumElementos(); i++)
        if (&f->GetElementoN(i) == e) return i + 1;
    return 0;
}

// Drops the detour obstacle when it is this character, so no pointer to it is kept. The test of b
// stops a null argument from matching an obstacle that has no character.
void MotorPeaton::OlvidaBicho(const Bicho* b) {
    if (b && obstaculoDesvio.GetBicho() == b) obstaculoDesvio = Ocupante{};
}

// The second step of a load: turns the saved indices and position back into pointers, so the
// facade, the owner's floor and the world's characters must already be in place. A motor that
// isn't loaded is left alone.
void MotorPeaton::ResuelveReferencias() {
    if (!cargado) return;
    // The contact at the facade's top, by its element on the facade hung on.
    if (elementoContacto > 0 && fachada() && elementoContacto <= fachada()->GetNumElementos())
        objetoContacto = fachada()->GetElementoN(elementoContacto - 1).GetObjeto();
    // The index is cleared even when no facade could use it, so a second call can't overwrite a
    // newer contact.
    elementoContacto = 0;
    // The walk out and back keeps its second point only: its floor is found again under it.
    if ((estadoPeaton == 178 || estadoPeaton == 179) && !poligonoPunto2)
        if (const Sector* s = andar::SectorDueno(dueno))
            poligonoPunto2 = s->FindPoligonoZ(punto2[0], punto2[1], punto2[2] + 1.0f);
    if (!obstaculoPendiente) return;
    // The mark is cleared before the search, so there is one attempt only. If nothing matches, the
    // obstacle stays empty.
    obstaculoPendiente = 0;
    obstaculoDesvio = Ocupante{};
    if (!dueno || !dueno->poligono) return;
    // All three coordinates must be exactly equal and the first match wins. An occupant that has
    // moved since the save is not found.
    for (const Ocupante& o : dueno->poligono->ocupantes) {
        float p[3];
        o.GetPosicion(p);
        if (p[0] == posObstaculo[0] && p[1] == posObstaculo[1] && p[2] == posObstaculo[2]) {
            obstaculoDesvio.Copia(o);
            return;
        }
    }
    // Characters enter the floors' occupant lists only after the restore: look for one among the
    // world's characters.
    if (!obstaculoEsBicho || !g_Mundo) return;
    // The owner is skipped, since a pedestrian can't be its own obstacle. This pass runs only if
    // the saved obstacle was a character.
    for (NodoLista* n = g_Mundo->bichos.miembros.GetPrimerNodo(); n; n = g_Mundo->bichos.miembros.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (b && b != dueno && b->pos[0] == posObstaculo[0] && b->pos[1] == posObstaculo[1] &&
            b->pos[2] == posObstaculo[2]) {
            obstaculoDesvio.SetBicho(b);
            return;
        }
    }
}
