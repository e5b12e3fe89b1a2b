# The bare chroot kept as an archive: sourced by check-package and by its own rows (base-rows).
# The archive's first entry, "./", becomes the chroot's root: packed from a mktemp folder it is
# 0700, and a root of 0700 lets no account but root start a program in the chroot (apt's
# download sandbox, the pupils and the teacher of the check among them).

# Packs DIR into ARCHIVE with a root every account may enter.
base_pack() { # DIR ARCHIVE
  chown root:root "$1"
  chmod 0755 "$1"
  tar -C "$1" -czf "$2.part" . && mv "$2.part" "$2"
}

# Unpacks ARCHIVE into the folder DIR and gives the chroot's root 0755, whatever made the archive.
base_unpack() { # ARCHIVE DIR
  tar -C "$2" -xzf "$1"
  chown root:root "$2"
  chmod 0755 "$2"
}

# The mode of the archive's root as tar lists it ("drwxr-xr-x").
base_root_mode() { # ARCHIVE
  tar --occurrence=1 --no-recursion -tvzf "$1" ./ 2>/dev/null | awk '{print $1}'
}
