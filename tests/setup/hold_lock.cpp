// Holds the write locks apt and dpkg take on the given files for a number of seconds, as a running
// apt does, so that scripts/install-deps can be seen waiting for it. Prints "held" once every
// lock is taken.
//   hold_lock SECONDS FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hold_lock SECONDS FILE...\n");
    return 2;
  }
  const int seconds = std::atoi(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int fd = open(argv[i], O_RDWR | O_CREAT | O_CLOEXEC, 0640);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || fcntl(fd, F_SETLKW, &lock) != 0) {
      std::perror(argv[i]);
      return 1;
    }
  }
  std::printf("held\n");
  std::fflush(stdout);
  sleep(static_cast<unsigned>(seconds));
  return 0;
}
