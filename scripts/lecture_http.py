"""The clients of the load benchmarks that read an answer at their own pace (bench_http_lecteurs_lents.py,
bench_http_memoire.py): a GET sent on a new connection to 127.0.0.1, and the answer's bytes as they come.

  ouvrir_get(port, chemin, segment=0, tampon=0)
      A connection to 127.0.0.1:port that has sent one GET of chemin (Connection: close). segment > 0: the
      largest segment the connection takes (TCP_MAXSEG); tampon > 0: its receive buffer (SO_RCVBUF).
  ReponseLue(s)
      recevoir(n): receives at most n bytes (a timeout of the socket receives nothing); False once the
      server has closed the connection (or it failed). Meanwhile: recu (the bytes), fin_entete (where the
      header's empty line starts, -1 until it has come), longueur (its Content-Length, 0 without one; None
      until the header has come), corps (the body's bytes received), entiere (the body has come whole),
      fermee."""
import re
import socket


def ouvrir_get(port, chemin, segment=0, tampon=0):
    s = socket.socket()
    if tampon > 0:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, tampon)
    if segment > 0:
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, segment)
    s.connect(("127.0.0.1", port))
    s.sendall(f"GET {chemin} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n".encode())
    return s


class ReponseLue:
    def __init__(self, s):
        self.s = s
        self.recu = bytearray()
        self.fin_entete = -1
        self.longueur = None
        self.fermee = False

    def recevoir(self, n):
        try:
            bloc = self.s.recv(n)
        except socket.timeout:
            return True
        except OSError:
            self.fermee = True
            return False
        if bloc == b"":
            self.fermee = True
            return False
        self.recu += bloc
        if self.longueur is None:
            fin = self.recu.find(b"\r\n\r\n")
            if fin >= 0:
                self.fin_entete = fin
                m = re.search(rb"(?i)\r\ncontent-length:\s*(\d+)", bytes(self.recu[:fin + 2]))
                self.longueur = int(m.group(1)) if m else 0
        return True

    @property
    def corps(self):
        return len(self.recu) - self.fin_entete - 4 if self.fin_entete >= 0 else 0

    @property
    def entiere(self):
        return self.longueur is not None and self.corps >= self.longueur
