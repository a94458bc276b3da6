// The four parts the penguin, the walrus and the crocodile own: a movement manager, an animation
// player, a watcher and a death component, made, attached, released and saved together.
#pragma once

#include <cstdint>
#include <memory>

class Bicho;
class GestorMovimiento;
class Muerte;
class NodoMsb;
class ReproductorAnim;
class StreamGrabacion;
class Vigilador;
struct PasadaCampos;

struct PartesAnimal {
    PartesAnimal();
    ~PartesAnimal();
    PartesAnimal(const PartesAnimal&) = delete;
    PartesAnimal& operator=(const PartesAnimal&) = delete;

    // Each part made and set up only when the one before succeeded; the first failure (1).
    int Crea(NodoMsb* nodoGestor, NodoMsb* nodoVigilador, NodoMsb* nodoMuerte, bool quema);
    // Crea from a description's GESTOR_MOVIMIENTO, VIGILADOR and MUERTE nodes (none without one).
    int CreaDesde(NodoMsb* parametros, bool quema);
    // Attaches every part there is; the watcher and the death component get the manager. The
    // first failure (1).
    int Ata(Bicho* b);
    // The watcher and the death component get the manager again.
    void Enlaza();
    // Every part lets go of the owner and of the manager.
    void Suelta();
    // Every part released and freed.
    void Libera();
    // Whether the death component still reports life (true without one).
    bool Vivo() const;
    // Each part as a presence word and, when present, its own block (made on load): manager,
    // player, watcher, death component.
    void Serializa(PasadaCampos& c, int grabar, StreamGrabacion* s);

    std::unique_ptr<GestorMovimiento> gestor;
    std::unique_ptr<ReproductorAnim> reproductor;
    std::unique_ptr<Vigilador> vigilador;
    std::unique_ptr<Muerte> muerte;
};
